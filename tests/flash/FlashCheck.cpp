// flash_check DIR [--plant MS]: the flashes of the frames a run dumped into
// DIR (PELLORIA_FRAMES_DIR, with DIR/frames.txt saying when each was shown).
// Fails (status 1) when a quarter of the screen flashed more than three times
// within a second. --plant adds, at MS, a second of the frame shown then
// alternating with its negative, which must fail.

#include "flash/FlashMeter.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

using namespace pelloria;

namespace {

RgbaImage Negative(RgbaImage image) {
    for (std::size_t at = 0; at < image.pixels.size(); ++at) {
        if (at % 4 != 3) {
            image.pixels[at] = static_cast<std::uint8_t>(255 - image.pixels[at]);
        }
    }
    return image;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--plant")) {
        std::fprintf(stderr, "usage: flash_check DIR [--plant MS]\n");
        return 2;
    }
    const std::string folder = argv[1];
    const bool plant = argc == 4;
    const std::uint32_t plantAt = plant ? std::strtoul(argv[3], nullptr, 10) : 0;
    std::ifstream list(folder + "/frames.txt");
    if (!list) {
        std::fprintf(stderr, "%s/frames.txt: cannot read it\n", folder.c_str());
        return 2;
    }
    FlashMeter meter;
    std::string name;
    std::uint32_t ms = 0, shift = 0;
    bool planted = false;
    while (list >> name >> ms) {
        RgbaImage frame;
        std::string error;
        if (!ReadPng(folder + "/" + name, frame, &error)) {
            std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
            return 2;
        }
        if (plant && !planted && ms >= plantAt) {
            planted = true;
            const RgbaImage negative = Negative(frame);
            for (int step = 0; step < 50; ++step) {
                meter.Add(step % 2 ? frame : negative, ms + step * 20);
            }
            shift = 1000;
        }
        meter.Add(frame, ms + shift);
    }
    const FlashFigures figures = meter.Figures();
    std::printf("%d frames: at most %d flashes a second over a quarter of the screen; at most "
                "%.1f %% of the screen flashed more than %d times within a second (ending at %u "
                "ms)\n",
                figures.frames, figures.flashesOverAQuarter, figures.worstShare * 100,
                FlashMeter::kMostFlashesASecond, figures.worstAtMs);
    if (figures.frames == 0) {
        std::fprintf(stderr, "no frames\n");
        return 2;
    }
    return figures.worstShare >= FlashMeter::kLargestArea ? 1 : 0;
}
