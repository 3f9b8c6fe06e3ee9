// Writes a random recording of a game mode, for checking that --verify and
// --replay play it alike: each turn a few colours, then a click into the
// field; Arcade also brings rows from its clock and the counters of misses,
// every mode sometimes a pause that took the waiting ball, Versus the
// computer's shots and the balls each side takes.
//   regress_randomrec FILE MODE LEVEL SEED [TURNS]

#include "field/FieldGeometry.h"
#include "game/RecordingFormat.h"
#include "platform/GameRandom.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

using namespace pelloria;

class Writer {
public:
    Writer(int mode, std::uint32_t seed) : mode_(mode), random_(seed) {}

    int Below(int n) { return random_.Next() % n; }

    void Colours(int count) {
        for (int i = 0; i < count; ++i) {
            // Now and then a value beyond the colours in play.
            AppendColour(out, static_cast<std::uint16_t>(Below(20) == 0 ? Below(200) : Below(6)));
        }
    }

    void Turn() {
        Colours(Below(4) == 0 ? 17 * (1 + Below(3)) : Below(4));
        if (Below(12) == 0) {
            AppendTimed(out, {kPauseEventX, 1 + Below(3), 0, 0});
        }
        if (mode_ == kVersus) {
            Versus();
        }
        const int x = 40 + Below(520);
        const int y = 30 + Below(480);
        if (mode_ != kArcade) {
            AppendClick(out, {x, y});
            return;
        }
        const std::uint8_t left = static_cast<std::uint8_t>(Below(6));
        const std::uint8_t allowed = static_cast<std::uint8_t>(1 + Below(6));
        if (Below(5) == 0) {
            AppendTimed(out, {kRowsEventX, 1 + Below(3), left, allowed});
        } else {
            AppendTimed(out, {x, y, left, allowed});
        }
    }

    void Versus() {
        for (int events = Below(3); events > 0; --events) {
            switch (Below(3)) {
            case 0:
                AppendVersusEvent(out, {VersusEventKind::kComputerTakes, 1 + Below(3), 0});
                break;
            case 1:
                AppendVersusEvent(
                    out, {VersusEventKind::kComputerShoots, 40 + Below(520), 30 + Below(480)});
                break;
            default:
                AppendVersusEvent(out, {VersusEventKind::kPlayerTakes, 1 + Below(3), 0});
                break;
            }
        }
    }

    std::vector<std::uint8_t> out;

private:
    int mode_;
    GameRandomState random_;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: regress_randomrec FILE MODE LEVEL SEED [TURNS]\n");
        return 2;
    }
    const int mode = std::atoi(argv[2]);
    const int level = std::atoi(argv[3]);
    const auto seed = static_cast<std::uint32_t>(std::strtoul(argv[4], nullptr, 10));
    Writer writer(mode, seed);
    const int turns = argc > 5 ? std::atoi(argv[5]) : 20 + writer.Below(150);
    RecordingHeader header;
    header.level = level;
    header.mode = mode;
    // Random colours follow no seed: written as the version before seeds.
    header.version = std::min(RecordingVersionFor(mode), kSeededVersion - 1);
    AppendHeader(writer.out, header);
    writer.Colours(kStartRows * kColumns +
                   writer.Below(4) * 30); // the board, and Marathon's black rolls
    for (int turn = 0; turn < turns; ++turn) {
        writer.Turn();
    }
    std::ofstream file(argv[1], std::ios::binary);
    file.write(reinterpret_cast<const char*>(writer.out.data()),
               static_cast<std::streamsize>(writer.out.size()));
    return file ? 0 : 1;
}
