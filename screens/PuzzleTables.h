#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The puzzle levels whose tables the top 10 steps through: the levels of
// the pack the player goes on with that stand open to them.

namespace pelloria {

class ConfigTree;

class PuzzleTables {
public:
    struct Table {
        int number = 0;   // the level's place in its pack, from 1
        std::string name; // the level's
        int category = 0; // PuzzleCategory
    };

    // Reads the packs in `shipped` and `players` and the player's progress
    // and choice from `tree`; the level of `shownCategory` is shown first
    // (it is listed even when no longer open), else the chosen one.
    void Load(const std::filesystem::path& shipped, const std::filesystem::path& players,
              ConfigTree& tree, int shownCategory);
    // None when no pack could be read.
    bool Empty() const { return tables_.empty(); }
    const std::vector<Table>& Tables() const { return tables_; }
    const Table& Shown() const { return tables_[shown_]; }
    // Shows the table `step` levels on, round the ends.
    void Step(int step);

private:
    std::vector<Table> tables_;
    std::size_t shown_ = 0;
};

} // namespace pelloria
