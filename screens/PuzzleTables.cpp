/*
 * Builds the list of puzzle-level tables for the pack the player's saved choice points to, and
 * keeps which entry is shown. Load resets the list, reads the packs, the choice and the progress,
 * keeps the open levels plus the chosen one and any level of the shown category, and then picks
 * the entry to show. Step only moves that index. Shown needs a non-empty list.
 */
#include "screens/PuzzleTables.h"

#include "game/PuzzleChoice.h"
#include "game/PuzzleProgress.h"
#include "persist/ConfigTree.h"

#include <algorithm>

namespace pelloria {

void PuzzleTables::Load(const std::filesystem::path& shipped, const std::filesystem::path& players,
                        ConfigTree& tree, int shownCategory) {
    // The list is cleared first, so that a failed load leaves Empty() true.
    tables_.clear();
    shown_ = 0;
    const auto packs = FindLevelPacks(shipped, players);
    const auto chosen = ChosenLevel(packs, ReadPuzzleChoice(tree));
    if (!chosen || !chosen->pack) {
        return;
    }
    const LevelPack& pack = *chosen->pack;
    // The file name is compared with the choice's pack file to learn whether the chosen pack came
    // from the players' folder.
    const auto found = std::find_if(packs.begin(), packs.end(), [&](const FoundPack& p) {
        return p.file.filename() == chosen->choice.packFile;
    });
    PuzzleProgress progress;
    progress.Load(tree);
    std::vector<bool> open = progress.Unlocked(pack);
    if (found != packs.end() && found->players) {
        open.assign(pack.levels.size(), true); // the player's own levels all stand open
    }
    // The choice index is 0-based, while table numbers start at 1.
    const int chosenNumber = chosen->choice.index + 1;
    for (std::size_t i = 0; i < pack.levels.size(); ++i) {
        const Level& level = pack.levels[i];
        const Table table{static_cast<int>(i) + 1, level.name, PuzzleCategory(pack.name, level)};
        if (open[i] || table.category == shownCategory || table.number == chosenNumber) {
            tables_.push_back(table);
        }
    }
    // The level just played comes before the one chosen to follow it.
    for (std::size_t i = 0; i < tables_.size(); ++i) {
        // Once shown_ sits on a shownCategory entry, the chosen level can no longer take it over.
        // Example: with shownCategory 5, tables [#1 cat 5, #2 cat 7] and chosen #2, i=0 sets
        // shown_=0 and i=1 leaves it there.
        if (tables_[i].number == chosenNumber && tables_[shown_].category != shownCategory) {
            shown_ = i;
        }
        if (tables_[i].category == shownCategory) {
            shown_ = i;
        }
    }
}

void PuzzleTables::Step(int step) {
    if (tables_.empty()) {
        return;
    }
    const auto count = static_cast<long>(tables_.size());
    // The second modulo brings a negative remainder back into range. Example: with 5 tables, shown
    // 1 and step -3, (1-3)%5 is -2, -2+5 is 3, and 3%5 is 3.
    shown_ = static_cast<std::size_t>(((static_cast<long>(shown_) + step) % count + count) % count);
}

} // namespace pelloria
