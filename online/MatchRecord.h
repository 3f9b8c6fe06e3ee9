#pragma once

#include "game/VersusReferee.h"
#include "online/VersusProtocol.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the server keeps of an online Versus match: its seed, its players and
// every step it played on the rules, in order (a shot with its aim, or the
// balls sent to a side coming down), with the end it decided. Played again on
// the rules, the steps lead to the same boards and the same end wherever that
// is done; only a player who left is taken from the record as it stands.

namespace pelloria::online {

struct MatchStep {
    int side = 0;
    bool arrive = false; // the balls sent to `side` come down; else `side` shoots
    int x = 0;
    int y = 0;
    bool byClock = false; // the server shot, the player's time being up
    // `side` left for good (kept in matches of more than two, where the others go on).
    bool left = false;
    bool operator==(const MatchStep&) const = default;
};

struct MatchRecord {
    std::string code;
    std::uint32_t seed = 0;
    std::vector<std::string> players; // by side
    std::vector<MatchStep> steps;
    MatchEnd end;
};

// A record longer than this is no record of a match: far beyond the shots
// two boards can take before one of them ends.
inline constexpr std::size_t kMostSteps = 20000;

std::string WriteMatchRecord(const MatchRecord& record);
// Nothing for text that is no record written by WriteMatchRecord.
std::optional<MatchRecord> ReadMatchRecord(std::string_view text);

// The end the steps lead to on the rules; `refusal` says why they cannot be
// the recorded match (steps after its end, another end than recorded).
struct ReplayedMatch {
    std::string refusal;
    MatchEnd end;
};
ReplayedMatch ReplayMatchRecord(const MatchRecord& record);

// The line both clients of a match write, and a replay of its record. In a
// match of more than two it carries the result table, and the name and place
// of the player who writes it (of `start.side`; none when that is -1).
std::string MatchLine(const MatchStart& start, const MatchEnd& end);

// The end of a match of more than two as the referee left it: the table by place.
std::vector<ResultRow> ResultTable(const VersusReferee& match,
                                   const std::vector<std::string>& players);

} // namespace pelloria::online
