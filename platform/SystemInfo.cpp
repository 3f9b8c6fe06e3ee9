/*
 * Describes the machine in a few lines of text from SDL: the platform name, the first display's
 * mode, and the processor and memory figures.
 */
#include "platform/SystemInfo.h"

#include <SDL.h>

#include <sstream>

namespace pelloria {

std::string SystemDescription() {
    std::ostringstream text;
    text << "Platform: " << SDL_GetPlatform() << "\n";
    SDL_DisplayMode mode{};
    // The display mode is asked only once SDL's video subsystem is up, and only for display 0; the
    // line is left out otherwise.
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        text << "Screen: " << mode.w << " x " << mode.h << ", " << SDL_BITSPERPIXEL(mode.format)
             << " bits per pixel, " << mode.refresh_rate << " Hz\n";
    }
    text << "Processors: " << SDL_GetCPUCount() << ", cache line " << SDL_GetCPUCacheLineSize()
         << " bytes, memory " << SDL_GetSystemRAM() << " MB\n";
    return text.str();
}

} // namespace pelloria
