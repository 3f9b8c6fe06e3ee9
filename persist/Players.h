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

// The seven players of a first start.
std::vector<PlayerRecord> DefaultPlayers();

// A name becomes part of a file name, but the player database can be written
// by anybody: only a plain file-name part is ever used as one.
bool IsSafePlayerName(std::string_view name);

} // namespace pelloria
