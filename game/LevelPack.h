#pragma once

#include "field/FieldGeometry.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Designed puzzle levels and the plain-text packs that hold them. The format
// is meant to be read and edited by a person: see the README's "Level packs".

namespace pelloria {

inline constexpr int kLevelPackVersion = 1;
// A level's balls fill at most this many rows from the top: below them the
// board needs room for the shots that clear it.
inline constexpr int kLevelRows = 11;
inline constexpr int kMaxShotBudget = 200;
inline constexpr std::size_t kMaxLevels = 2000;
inline constexpr std::size_t kMaxNameBytes = 48;
inline constexpr std::size_t kMaxListedBalls = 64;
// A pack of the most levels, each written out in full, stays below this.
inline constexpr std::uintmax_t kMaxPackBytes = 4u << 20;

// Where the launcher's balls come from.
struct BallRule {
    enum class Kind { kRandom, kList };
    Kind kind = Kind::kRandom;
    // kRandom: each ball drawn by the game's generator from this state,
    // among the colours still on the board.
    std::uint32_t seed = 1;
    // kList: these colour ids in turn, from the first again after the last.
    std::vector<int> list;
    bool operator==(const BallRule&) const = default;
};

struct Level {
    std::string name;
    std::array<int, kCells> cells{}; // as the board's: -1 empty, 0..5 a colour id
    int shots = 0;                   // the shot budget
    BallRule balls;
    std::vector<CellPoint> solution; // aiming points that clear the level
    // How hard the computer players found it, 0 (every strength cleared it
    // every time) to 1 (none did); negative when never measured.
    double difficulty = -1;

    Level() { cells.fill(kEmpty); }
    bool SameBoard(const Level& other) const {
        return cells == other.cells && balls == other.balls;
    }
};

struct LevelPack {
    std::string name;
    std::vector<Level> levels;
};

struct LevelPackReading {
    LevelPack pack;
    std::string error; // empty when the pack was read; "line N: what" otherwise
    bool Ok() const { return error.empty(); }
};

// Reads a whole pack; on any fault it answers the first one found and no levels.
LevelPackReading ParseLevelPack(std::string_view text);
// The same for a file, refusing one that is no regular file or is too large.
LevelPackReading ReadLevelPackFile(const std::filesystem::path& file);
// The pack in its text form, which ParseLevelPack reads back unchanged.
std::string FormatLevelPack(const LevelPack& pack);

// Whether a pack or level may carry `name`: 1 to 48 bytes, no control character.
bool IsLevelName(std::string_view name);

// The letter of a colour id in the rows of a level ('.' for empty).
char CellLetter(int cell);
// The colour id of a letter, kEmpty for '.', -2 for anything else.
int CellFromLetter(char letter);

} // namespace pelloria
