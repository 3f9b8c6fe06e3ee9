#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The players the game knows: their names, photographs and skin numbers.

namespace pelloria {

struct PlayerRecord {
    std::string name;  // unique in the list; part of the options file's name
    std::string photo; // file name in PHOTO/
    std::int32_t skinNumber = 0;

    bool operator==(const PlayerRecord&) const = default;
};

// The player whose options are loaded. The loaded photograph itself belongs
// to the screens, which refresh it through a hook.
struct PlayerProfile {
    std::string name;
    std::string photo;
};

inline constexpr std::string_view kNoName = "NONAME";
inline constexpr std::string_view kNoNamePhoto = "noname.jpg";
inline constexpr std::size_t kMaxPlayerNameBytes = 64;
// Record i's keys carry the numbers 0..i written out, so the database grows
// with the square of the list: this many keeps it under 40 KB.
inline constexpr std::size_t kMaxPlayers = 100;
inline constexpr std::size_t kMaxPhotoNameBytes = 255;

// The seven players of a first start.
std::vector<PlayerRecord> DefaultPlayers();

// A name becomes part of a file name, but the player database can be written
// by anybody: only a plain file-name part is ever used as one.
bool IsSafePlayerName(std::string_view name);

// A photo is a plain file name inside PHOTO/, never a path.
bool IsPlainPhotoName(std::string_view photo);

} // namespace pelloria
