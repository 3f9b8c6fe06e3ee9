#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pelloria {

// What the program was asked to do. Empty optionals keep the stored options.
struct RunOptions {
    std::optional<std::filesystem::path> dataDir; // found beside the program when empty
    bool headless = false;
    std::optional<std::string> player;
    std::optional<int> mode;  // 0 Strategy, 1 Arcade, 2 Sniper, 3 Marathon
    std::optional<int> level; // 0 "Easy Ride", 1 "Novice", 2 "Expert", 3 "Master"
    std::optional<int> speed; // speed index 0..8
    std::optional<std::filesystem::path> clicks;
    std::optional<std::filesystem::path> replay;
    // --verify FILE: the recording played on the rules alone, no window objects.
    std::optional<std::filesystem::path> verify;
    std::optional<std::filesystem::path> statdump;
    // --daily YYYY-MM-DD: the scripted game plays that UTC day's daily board.
    std::optional<std::string> daily;
    // --puzzle-level N: the Puzzle game plays level N (from 1) of the shipped pack.
    std::optional<int> puzzleLevel;
    bool timedemo = false;
    bool help = false;
    // --versus A B: computer against computer, `games` matches from `seed`.
    std::optional<std::array<std::string, 2>> versus;
    int games = 1;
    std::uint32_t seed = 1;
    // --online URL: one Versus match through the result server; --match new, quick or a
    // code; --as the computer strength that aims for the player; --players how many play a
    // new match.
    std::optional<std::string> online;
    std::optional<std::string> match;
    std::optional<std::string> as;
    std::optional<int> players;
};

// The outcome of reading the arguments: `error` is one line for standard error, empty when the
// arguments were good.
struct ParsedCommandLine {
    RunOptions options;
    std::string error;
};

// The arguments without the program's name.
ParsedCommandLine ParseCommandLine(std::span<const std::string_view> arguments);

// The text of --help.
std::string CommandLineHelp();

} // namespace pelloria
