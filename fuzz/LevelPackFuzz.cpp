// Any bytes as a level pack: the reader either refuses them with a message
// and no levels, or answers levels that are within the format's bounds and
// that write out to text reading back to the same levels. Each level read is
// then checked and played by its stored solution, which must end.

#include "game/LevelPack.h"
#include "game/PuzzleModel.h"
#include "game/PuzzleSolver.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace pelloria;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const LevelPackReading reading = ParseLevelPack(text);
    if (!reading.Ok()) {
        if (!reading.pack.levels.empty()) {
            std::abort();
        }
        return 0;
    }
    if (reading.pack.levels.empty() || reading.pack.levels.size() > kMaxLevels) {
        std::abort();
    }
    const LevelPackReading again = ParseLevelPack(FormatLevelPack(reading.pack));
    if (!again.Ok() || again.pack.levels.size() != reading.pack.levels.size()) {
        std::abort();
    }
    for (std::size_t i = 0; i < reading.pack.levels.size(); ++i) {
        const Level& level = reading.pack.levels[i];
        const Level& back = again.pack.levels[i];
        if (!level.SameBoard(back) || level.solution != back.solution ||
            level.shots != back.shots || level.name != back.name || level.shots < 1 ||
            level.shots > kMaxShotBudget) {
            std::abort();
        }
        CheckLevel(level);
        if (PlayAims(level, level.solution).shots > level.shots) {
            std::abort();
        }
    }
    return 0;
}
