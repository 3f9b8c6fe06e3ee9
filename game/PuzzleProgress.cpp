/*
 * Keys each level by its board and ball rule, and gives it a results-table category from the pack
 * name, that key and the budget. Results are kept as the fewest shots per key in a map. Load fills
 * the map from prefixed config entries and Save writes it back. Record changes only the map, so a
 * result reaches the options only through a later Save. The map also decides which levels of a
 * pack are open and which to offer next, beside listing pack files and adding a checked level to a
 * player's pack.
 */
#include "game/PuzzleProgress.h"

#include "game/PuzzleSolver.h"
#include "persist/ConfigTree.h"
#include "persist/ModeTable.h"
#include "platform/AtomicFile.h"

#include <algorithm>
#include <cstdio>
#include <system_error>
#include <utility>

namespace pelloria {

namespace {

constexpr std::string_view kBestPrefix = "Game.Puzzle.Best.";

bool IsKey(std::string_view key) {
    // Exactly sixteen lowercase hex digits, the form LevelKey prints; a key with capitals or
    // another length is dropped by Load.
    return key.size() == 16 && std::all_of(key.begin(), key.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

} // namespace

std::string LevelKey(const Level& level) {
    // FNV-1a over the cells, the rule and its seed or list.
    std::uint64_t hash = 14695981039346656037ull;
    // Each value is widened to 64 bits and hashed as its eight bytes, low byte first, so a
    // negative cell adds its sign-extended high bytes.
    const auto mix = [&hash](std::int64_t value) {
        for (int byte = 0; byte < 8; ++byte) {
            hash ^= static_cast<std::uint64_t>(value >> (byte * 8)) & 0xFF;
            hash *= 1099511628211ull;
        }
    };
    // Name, budget, difficulty and solution stay out: levels differing only in these share one key
    // and one best result.
    for (int cell : level.cells) {
        mix(cell);
    }
    mix(static_cast<int>(level.balls.kind));
    // Seed and list both go in whatever the rule's kind, so an unused seed or list still changes
    // the key.
    mix(level.balls.seed);
    for (int colour : level.balls.list) {
        mix(colour);
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

int PuzzleCategory(const std::string& packName, const Level& level) {
    // FNV-1a over the name, the level's key and its budget.
    std::uint64_t hash = 14695981039346656037ull;
    // Unlike LevelKey this hashes the budget too, as in "Pack\n<key>\n12", so a changed budget
    // gets its own table while progress keeps.
    for (const char c : packName + '\n' + LevelKey(level) + '\n' + std::to_string(level.shots)) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    // Two levels share a category when their hashes agree modulo kPuzzleCategorySpan.
    return kFirstPuzzleCategory + static_cast<int>(hash % kPuzzleCategorySpan);
}

void PuzzleProgress::Load(ConfigTree& tree) {
    best_.clear();
    std::vector<std::string> keys;
    for (const auto& entry : tree.Entries()) {
        if (entry.first.rfind(kBestPrefix, 0) == 0) {
            keys.push_back(entry.first);
        }
    }
    for (const std::string& key : keys) {
        const std::string level = key.substr(kBestPrefix.size());
        const int shots = tree.GetInt(key, 0);
        // Malformed keys, values outside 1..kMaxShotBudget (a missing value reads as 0) and
        // entries past kMaxKeptResults are skipped; which fill the cap follows the order Entries
        // gives.
        if (IsKey(level) && shots >= 1 && shots <= kMaxShotBudget &&
            best_.size() < kMaxKeptResults) {
            best_[level] = shots;
        }
    }
}

void PuzzleProgress::Save(ConfigTree& tree) const {
    // Every prefixed entry goes, including ones Load skipped, so the tree ends up holding exactly
    // the map.
    std::vector<std::string> stale;
    for (const auto& [key, value] : tree.Entries()) {
        if (key.rfind(kBestPrefix, 0) == 0) {
            stale.push_back(key);
        }
    }
    for (const std::string& key : stale) {
        tree.Erase(key);
    }
    for (const auto& [level, shots] : best_) {
        tree.SetInt(std::string(kBestPrefix) + level, shots);
    }
}

bool PuzzleProgress::Record(const Level& level, int shots) {
    const std::string key = LevelKey(level);
    const auto found = best_.find(key);
    // An equal or worse count changes nothing: with best 7, recording 7 returns false and 6 stores
    // 6 and returns true.
    if (found != best_.end() && found->second <= shots) {
        return false;
    }
    // Once the map is full a new level is not kept, though a kept level can still improve.
    if (found == best_.end() && best_.size() == kMaxKeptResults) {
        return false;
    }
    best_[key] = shots;
    return true;
}

std::optional<int> PuzzleProgress::Best(const Level& level) const {
    const auto found = best_.find(LevelKey(level));
    return found == best_.end() ? std::nullopt : std::optional<int>(found->second);
}

std::vector<bool> PuzzleProgress::Unlocked(const LevelPack& pack) const {
    // Cleared levels open, plus only the first kLevelsOpenAhead uncleared ones in pack order:
    // cleared flags 1,0,1,0,0,0 open levels 0 to 4, not 5.
    std::vector<bool> open(pack.levels.size(), false);
    int ahead = 0;
    for (std::size_t i = 0; i < pack.levels.size(); ++i) {
        if (Cleared(pack.levels[i])) {
            open[i] = true;
        } else if (ahead < kLevelsOpenAhead) {
            open[i] = true;
            ++ahead;
        }
    }
    return open;
}

std::optional<std::size_t> PuzzleProgress::NextLevel(const LevelPack& pack,
                                                     std::size_t index) const {
    const std::vector<bool> open = Unlocked(pack);
    // Steps 1 to size wrap around, so `index` itself is looked at last; an empty pack skips the
    // loop and never takes a modulo by zero.
    for (std::size_t step = 1; step <= pack.levels.size(); ++step) {
        const std::size_t i = (index + step) % pack.levels.size();
        if (open[i] && !Cleared(pack.levels[i])) {
            return i;
        }
    }
    return std::nullopt;
}

std::vector<FoundPack> FindLevelPacks(const std::filesystem::path& shipped,
                                      const std::filesystem::path& players) {
    std::vector<FoundPack> found;
    for (const auto& [folder, own] : {std::pair{shipped, false}, std::pair{players, true}}) {
        // With the error_code overload a missing folder yields no files instead of throwing.
        std::error_code error;
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            if (entry.path().extension() == ".levels") {
                files.push_back(entry.path());
            }
        }
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            LevelPackReading reading = ReadLevelPackFile(file);
            // A file that fails to read is still listed, with its error.
            found.push_back({file, own, std::move(reading.pack), std::move(reading.error)});
        }
    }
    return found;
}

std::string SavePlayerLevel(const std::filesystem::path& file, const std::string& packName,
                            const Level& level) {
    // Names, then CheckLevel's replay of the solution, come before any file is touched.
    if (!IsLevelName(level.name) || !IsLevelName(packName)) {
        return "a name must be 1 to " + std::to_string(kMaxNameBytes) +
               " bytes without control characters";
    }
    if (std::string fault = CheckLevel(level); !fault.empty()) {
        return fault;
    }
    LevelPack pack;
    std::error_code error;
    if (std::filesystem::exists(file, error)) {
        LevelPackReading reading = ReadLevelPackFile(file);
        // An existing file that does not read as a pack is never overwritten.
        if (!reading.Ok()) {
            return file.filename().string() + " is no level pack (" + reading.error +
                   "): it is left as it is";
        }
        pack = std::move(reading.pack);
    } else {
        // Only a new pack takes packName; an existing one keeps its own.
        pack.name = packName;
    }
    const auto alike = std::find_if(pack.levels.begin(), pack.levels.end(),
                                    [&](const Level& other) { return other.SameBoard(level); });
    // A level with the same board replaces the old one in place, which works even in a full pack.
    if (alike != pack.levels.end()) {
        *alike = level;
    } else if (pack.levels.size() == kMaxLevels) {
        return "the pack is full";
    } else {
        pack.levels.push_back(level);
    }
    // A failed folder creation is not reported here; the write then fails and says so.
    std::filesystem::create_directories(file.parent_path(), error);
    if (!WriteFileAtomically(file, FormatLevelPack(pack))) {
        return "cannot write " + file.string();
    }
    return {};
}

} // namespace pelloria
