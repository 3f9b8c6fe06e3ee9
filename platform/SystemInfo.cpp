#include "platform/SystemInfo.h"

#include <SDL.h>

#include <sstream>
#include <sys/utsname.h>
#include <unistd.h>

namespace pelloria {

std::string SystemDescription() {
    std::ostringstream text;
    utsname system{};
    if (uname(&system) == 0) {
        text << system.sysname << " " << system.release << " (" << system.version << ") "
             << system.machine << " detected\n";
    }
    text << "Platform: " << SDL_GetPlatform() << "\n";
    SDL_DisplayMode mode{};
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        text << "Screen: " << mode.w << " x " << mode.h << ", " << SDL_BITSPERPIXEL(mode.format)
             << " bits per pixel, " << mode.refresh_rate << " Hz\n";
    }
    text << "Processors: " << SDL_GetCPUCount() << ", cache line " << SDL_GetCPUCacheLineSize()
         << " bytes, memory " << SDL_GetSystemRAM() << " MB\n";
    text << "Page size: " << sysconf(_SC_PAGESIZE) << " bytes\n";
    return text.str();
}

} // namespace pelloria
