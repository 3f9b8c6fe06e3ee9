// Sprite files from anywhere: the loader must refuse or load them, and a
// loaded clip must animate and draw without touching memory it does not own.

#include "engine/OClip.h"

#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pelloria::OClip clip;
    if (clip.LoadFromMemory(std::span(data, size))) {
        pelloria::OBitmap target(64, 64);
        for (int step = 0; step < 8; ++step) {
            clip.Animate(100);
            clip.x = step * 9 - 20;
            clip.subPixel = step % 2 == 0;
            clip.DrawInto(target);
        }
        pelloria::OClip copy(clip);
        copy.SetFrame(1, 1);
        copy.DrawInto(target);
    }
    return 0;
}
