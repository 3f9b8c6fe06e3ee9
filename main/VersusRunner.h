#pragma once

#include "game/VersusContest.h"

#include <filesystem>
#include <optional>
#include <string>

// Headless Versus matches between computer players: one JSON line per match,
// the same lines for the same seed on every run.

namespace pelloria {

// The statistics line of match `number` (1-based) played with `seed`.
std::string VersusLine(int number, std::uint32_t seed, Contestant a, Contestant b,
                       const MatchResult& result);

// Plays `games` matches from `seed` on; the exit code.
int RunVersusMatches(Contestant a, Contestant b, int games, std::uint32_t seed,
                     const std::optional<std::filesystem::path>& statdump);

} // namespace pelloria
