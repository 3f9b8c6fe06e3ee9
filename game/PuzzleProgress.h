#pragma once

#include "game/LevelPack.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

// What a player has done with the puzzle levels, and where the packs are.
// Progress is kept per level by what the level is (its board and its
// balls), not by its place in a pack: a pack that gains, loses or reorders
// levels keeps the results of the rest, and the same level in two packs
// counts once.

namespace pelloria {

class ConfigTree;

// The levels not yet cleared that stand open beside the cleared ones.
inline constexpr int kLevelsOpenAhead = 3;
// The most levels whose results a player's options keep.
inline constexpr std::size_t kMaxKeptResults = 2000;

// Sixteen hex digits that stand for the level's board and balls.
std::string LevelKey(const Level& level);

// The category of the level's table of results within the pack named
// `packName`: the same on every machine, for the result server too.
int PuzzleCategory(const std::string& packName, const Level& level);

class PuzzleProgress {
public:
    // Reads "Game.Puzzle.Best.KEY" entries; anything else there is ignored.
    void Load(ConfigTree& tree);
    void Save(ConfigTree& tree) const;

    // A cleared game of `level` in `shots`; true when it is the level's best.
    bool Record(const Level& level, int shots);
    // The fewest shots the level was cleared in, none before it was.
    std::optional<int> Best(const Level& level) const;
    bool Cleared(const Level& level) const { return Best(level).has_value(); }

    // For each level of `pack`: cleared ones, and the first kLevelsOpenAhead
    // of the others in pack order, may be played.
    std::vector<bool> Unlocked(const LevelPack& pack) const;
    // The level to offer after `index` was cleared: the next open one after
    // it, else the first open one; none when every level is cleared.
    std::optional<std::size_t> NextLevel(const LevelPack& pack, std::size_t index) const;

private:
    std::map<std::string, int> best_;
};

// A pack found for the level select.
struct FoundPack {
    std::filesystem::path file;
    bool players = false; // the player's own, in the save folder
    LevelPack pack;       // empty when it could not be read
    std::string error;    // why not: the select shows it and loads nothing
};

// The shipped packs in `shipped` and the player's in `players` (both
// "*.levels"), shipped first, each by file name.
std::vector<FoundPack> FindLevelPacks(const std::filesystem::path& shipped,
                                      const std::filesystem::path& players);

// Adds `level` to the player's pack `file` (made when missing, named
// `packName`) once the checker has proven it; a level alike to one already in
// it takes that one's place. Nothing is written, and the answer says why,
// when the level fails the check or the file is there but is no pack.
std::string SavePlayerLevel(const std::filesystem::path& file, const std::string& packName,
                            const Level& level);

} // namespace pelloria
