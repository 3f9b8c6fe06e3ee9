/*
 * Keeps the layout in use in an atomic, so one thread can set it while another reads it, and maps
 * SDL controller types to layouts.
 */
#include "platform/PadLayout.h"

#include <SDL.h>

#include <atomic>

namespace pelloria {

namespace {
std::atomic<PadLayout> inUse{PadLayout::kXbox};
} // namespace

PadLayout PadLayoutInUse() { return inUse.load(); }

void SetPadLayoutInUse(PadLayout layout) { inUse.store(layout); }

PadLayout PadLayoutOfType(int sdlControllerType) {
    switch (sdlControllerType) {
    case SDL_CONTROLLER_TYPE_PS3:
    case SDL_CONTROLLER_TYPE_PS4:
    case SDL_CONTROLLER_TYPE_PS5: return PadLayout::kPlayStation;
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR: return PadLayout::kNintendo;
    // Every unlisted type, unknown ones included, falls back to the Xbox layout.
    default: return PadLayout::kXbox;
    }
}

} // namespace pelloria
