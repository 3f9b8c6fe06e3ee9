// flash_check SOURCE [--plant MS]: the flashes of the frames a run dumped,
// SOURCE being either the file PELLORIA_FRAMES_LUMINANCE wrote or the folder
// of PELLORIA_FRAMES_DIR (with its frames.txt saying when each was shown).
// Fails (status 1) when a quarter of the screen flashed more than three times
// within a second. --plant adds, at MS, a second of the frame shown then
// alternating with its opposite, which must fail.

#include "flash/FlashMeter.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

using namespace pelloria;

namespace {

// A frame and when it was shown.
struct Frame {
    // Luminance of each cell of the frame.
    LuminanceCells cells;
    // The time the frame was shown, in milliseconds.
    std::uint32_t ms = 0;
};
using NextFrame = std::function<std::optional<Frame>()>;

// Times and file names come from frames.txt, and each PNG is read only when the returned function
// is called. The shared stream lets copies of the function keep reading from the same place. An
// unreadable list or image ends the program with status 2.
NextFrame PictureFolder(const std::string& folder) {
    auto list = std::make_shared<std::ifstream>(folder + "/frames.txt");
    if (!*list) {
        std::fprintf(stderr, "%s/frames.txt: cannot read it\n", folder.c_str());
        std::exit(2);
    }
    return [list, folder]() -> std::optional<Frame> {
        std::string name;
        Frame frame;
        if (!(*list >> name >> frame.ms)) {
            return std::nullopt;
        }
        RgbaImage picture;
        std::string error;
        if (!ReadPng(folder + "/" + name, picture, &error)) {
            std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
            std::exit(2);
        }
        // The image is RGBA, so a row is width x 4 bytes.
        frame.cells = CellLuminance(picture.pixels.data(), picture.width, picture.height,
                                    picture.width * 4, {});
        return frame;
    };
}

// Each record is three uint32 values (time, width, height) followed by width x height floats. A
// file that cannot be read yields no frames, which main reports as status 2.
NextFrame LuminanceFile(const std::string& path) {
    auto file = std::make_shared<std::ifstream>(path, std::ios::binary);
    return [file, path]() -> std::optional<Frame> {
        std::uint32_t head[3] = {};
        if (!file->read(reinterpret_cast<char*>(head), sizeof head)) {
            return std::nullopt;
        }
        // The cells are taken as 8 px in size, the meter's default.
        Frame frame{{8, static_cast<int>(head[1]), static_cast<int>(head[2]), {}}, head[0]};
        // Either dimension above 4096 is taken as a sign that the file is not a luminance dump.
        if (head[1] > 4096 || head[2] > 4096) {
            std::fprintf(stderr, "%s: not a luminance dump\n", path.c_str());
            std::exit(2);
        }
        frame.cells.values.resize(static_cast<std::size_t>(head[1]) * head[2]);
        if (!file->read(reinterpret_cast<char*>(frame.cells.values.data()),
                        static_cast<std::streamsize>(frame.cells.values.size() * sizeof(float)))) {
            std::fprintf(stderr, "%s: cut short\n", path.c_str());
            std::exit(2);
        }
        return frame;
    };
}

// Each cell becomes 1 minus its luminance: 0.2 turns into 0.8.
LuminanceCells Opposite(LuminanceCells cells) {
    for (float& value : cells.values) {
        value = 1.0f - value;
    }
    return cells;
}

} // namespace

int main(int argc, char** argv) {
    // Only two forms are accepted: one argument, or three arguments with --plant in the middle.
    if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--plant")) {
        std::fprintf(stderr, "usage: flash_check SOURCE [--plant MS]\n");
        return 2;
    }
    const std::string source = argv[1];
    const bool plant = argc == 4;
    // A time that is not a number parses as 0, so the plant goes in before the first frame.
    const std::uint32_t plantAt = plant ? std::strtoul(argv[3], nullptr, 10) : 0;
    const NextFrame next =
        std::filesystem::is_directory(source) ? PictureFolder(source) : LuminanceFile(source);
    FlashMeter meter;
    std::uint32_t shift = 0;
    bool planted = false;
    while (const std::optional<Frame> frame = next()) {
        // The plant goes in at the first frame at or after the given time. It is 50 frames 20 ms
        // apart, starting with the opposite picture and alternating. The 1000 ms shift moves this
        // frame and every later one past the planted second, so the times keep increasing.
        if (plant && !planted && frame->ms >= plantAt) {
            planted = true;
            const LuminanceCells opposite = Opposite(frame->cells);
            for (int step = 0; step < 50; ++step) {
                meter.Add(step % 2 ? frame->cells : opposite, frame->ms + step * 20);
            }
            shift = 1000;
        }
        meter.Add(frame->cells, frame->ms + shift);
    }
    const FlashFigures figures = meter.Figures();
    std::printf("%d frames: at most %d flashes a second over a quarter of the screen; at most "
                "%.1f %% of the screen flashed more than %d times within a second (ending at %u "
                "ms)\n",
                figures.frames, figures.flashesOverAQuarter, figures.worstShare * 100,
                FlashMeter::kMostFlashesASecond, figures.worstAtMs);
    // The figures are printed first, and a run without frames then fails with status 2.
    if (figures.frames == 0) {
        std::fprintf(stderr, "no frames\n");
        return 2;
    }
    // The run fails when the worst share reaches a quarter of the screen, the same rule the
    // meter's tests use.
    return figures.worstShare >= FlashMeter::kLargestArea ? 1 : 0;
}
