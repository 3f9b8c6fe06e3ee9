/*
 * Fades a clip by writing one clamped transparency offset into each of its frames and,
 * recursively, into each frame of its sequences.
 */
#include "game/ClipTransparency.h"

#include "engine/OClip.h"

#include <algorithm>

namespace pelloria {

void SetClipTransparency(OClip& clip, int transparency) {
    // Out-of-range values are clamped, so 300 becomes 255.
    const int value = std::clamp(transparency, 0, 255);
    clip.needsRedraw = true; // the same place, other pixels
    for (const auto& frame : clip.Frames()) {
        frame->transparencyOffset = value;
    }
    for (const auto& sequence : clip.SubClips()) {
        SetClipTransparency(*sequence, value);
    }
}

} // namespace pelloria
