#pragma once

#include "game/DailyChallenge.h"
#include "game/RecordingFormat.h"
#include "persist/DailyRecord.h"

#include <ctime>
#include <optional>
#include <string>

// The daily challenge as the player meets it: the first finished game of a
// day's board is the ranked one, every other game of a daily board (again
// that day, or of a past day from the archive) is practice.

namespace pelloria {

// The day as the player's record counts it.
std::int32_t DayIndex(const DayDate& date);

// The seed a game of `date`'s board of `mode` starts from: ranked when the
// date is today's and its ranked game is still to play.
GameSeed DailyStartSeed(const DailyRecord& record, const DayDate& date, int mode, std::time_t now);

// Keeps a finished game of a daily board in the record (when it is the
// day's ranked one) and says so; nothing for a game of no daily board.
std::optional<std::string> KeepDailyGame(DailyRecord& record, const GameSeed& seed, int mode,
                                         int score, std::time_t now);

// "Streak: 3 days", or empty before the first daily game.
std::string StreakText(const DailyRecord& record, std::time_t now);

} // namespace pelloria
