/*
 * Turns the program's arguments into RunOptions. A Reader walks them once, each switch taking its
 * value from the next argument, and only after all have been read does Check test how the switches
 * combine. The first error ends the walk and becomes ParsedCommandLine's error; an empty error
 * means success. CommandLineHelp builds the usage text from translated parts and places the
 * puzzle, daily and online sections before the closing paragraphs.
 */
#include "main/CommandLine.h"

#include "game/DailyChallenge.h"
#include "game/LevelPack.h"
#include "game/VersusReferee.h"
#include "online/MatchCode.h"
#include "persist/ModeTable.h"
#include "persist/Players.h"
#include "platform/Translate.h"

#include <array>
#include <charconv>

namespace pelloria {

namespace {

// Built at compile time and indexed by each record's mode number, not its place in kModeRecords; a
// number that no record uses keeps an empty name.
constexpr auto kModeNames = [] {
    std::array<std::string_view, kModeCount> names{};
    for (const ModeRecord& mode : kModeRecords) {
        names[static_cast<std::size_t>(mode.number)] = mode.switchName;
    }
    return names;
}();
// The level names in kSkillLevelRecords order, so a name's index is its level.
constexpr auto kLevelNames = [] {
    std::array<std::string_view, kSkillLevels> names{};
    for (std::size_t level = 0; level < names.size(); ++level) {
        names[level] = kSkillLevelRecords[level].switchName;
    }
    return names;
}();
// The four strengths come first, so --as can take the first four and 0..3 stand for them; "demo"
// is index 4.
constexpr std::array<std::string_view, 5> kContestants{"easy", "novice", "expert", "master",
                                                       "demo"};
constexpr int kFastestSpeed = 8;
constexpr int kMostGames = 1000000;

// Rejects anything after the number and any value outside low..high, bounds included.
std::optional<int> ParseInt(std::string_view text, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

// A name from the list, or its number.
std::optional<int> ParseChoice(std::string_view text, std::span<const std::string_view> names) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (text == names[i]) {
            return static_cast<int>(i);
        }
    }
    return ParseInt(text, 0, static_cast<int>(names.size()) - 1);
}

// For example, "easy, novice, expert".
std::string Join(std::span<const std::string_view> names) {
    std::string text;
    for (std::string_view name : names) {
        text += (text.empty() ? "" : ", ") + std::string(name);
    }
    return text;
}

// Reads one switch and its value; answers an error line or nothing.
class Reader {
public:
    Reader(std::span<const std::string_view> arguments, RunOptions& options)
        : arguments_(arguments), options_(options) {}

    // next_ moves past each switch and each value it takes, so a value is never read as a switch.
    // Check runs only after every argument has been taken.
    std::string Run() {
        while (next_ < arguments_.size()) {
            std::string error = One(arguments_[next_++]);
            if (!error.empty()) {
                return error;
            }
        }
        return Check();
    }

private:
    // A bare argument not starting with '-' is the recording to watch, but only while none is set.
    // A second bare argument, or one after --replay, is unknown, while a later --replay overwrites
    // it. An empty argument is unknown too.
    std::string One(std::string_view name) {
        if (name == "--help" || name == "-h") {
            options_.help = true;
        } else if (name == "--headless") {
            options_.headless = true;
        } else if (name == "--timedemo") {
            options_.timedemo = true;
        } else if (name == "--data" || name == "--clicks" || name == "--replay" ||
                   name == "--verify" || name == "--statdump") {
            return Path(name);
        } else if (name == "--player") {
            return Player();
        } else if (name == "--mode") {
            return Choice(name, kModeNames, options_.mode);
        } else if (name == "--level") {
            return Choice(name, kLevelNames, options_.level);
        } else if (name == "--speed") {
            return Speed();
        } else if (name == "--versus") {
            return Versus();
        } else if (name == "--games" || name == "--seed") {
            return Count(name);
        } else if (name == "--daily") {
            return Daily();
        } else if (name == "--online" || name == "--match" || name == "--as" ||
                   name == "--players") {
            return Online(name);
        } else if (name == "--puzzle-level") {
            return PuzzleLevel();
        } else if (!name.empty() && !name.starts_with('-') && !options_.replay) {
            // A recording the desktop opens with the game (its entry's %f).
            options_.replay = std::filesystem::path(name);
        } else {
            return Format(Tr("unknown argument '%s' (see --help)"), std::string(name).c_str());
        }
        return {};
    }

    // The next argument is taken whatever it is: "--mode --level" makes "--level" the mode's
    // value, which then fails as a choice.
    std::optional<std::string_view> Value(std::string_view name, std::string& error) {
        if (next_ >= arguments_.size()) {
            error = Format(Tr("%s needs a value"), std::string(name).c_str());
            return std::nullopt;
        }
        return arguments_[next_++];
    }

    // Each of the five switches fills its own field; giving one twice keeps the last value.
    std::string Path(std::string_view name) {
        std::string error;
        const auto value = Value(name, error);
        if (!value) {
            return error;
        }
        if (value->empty()) {
            return Format(Tr("%s needs a path"), std::string(name).c_str());
        }
        std::filesystem::path path(*value);
        if (name == "--data") {
            options_.dataDir = path;
        } else if (name == "--clicks") {
            options_.clicks = path;
        } else if (name == "--replay") {
            options_.replay = path;
        } else if (name == "--verify") {
            options_.verify = path;
        } else {
            options_.statdump = path;
        }
        return {};
    }

    std::string Player() {
        std::string error;
        const auto value = Value("--player", error);
        if (!value) {
            return error;
        }
        if (!IsSafePlayerName(*value)) {
            return Format(Tr("--player: '%s' is not a name a player can have"),
                          std::string(*value).c_str());
        }
        options_.player = std::string(*value);
        return {};
    }

    std::string Choice(std::string_view name, std::span<const std::string_view> names,
                       std::optional<int>& target) {
        std::string error;
        const auto value = Value(name, error);
        if (!value) {
            return error;
        }
        // On a bad value the target becomes empty, replacing any earlier value.
        target = ParseChoice(*value, names);
        if (!target) {
            return Format(Tr("%s: '%s' is none of %s (or 0..%d)"), std::string(name).c_str(),
                          std::string(*value).c_str(), Join(names).c_str(),
                          static_cast<int>(names.size()) - 1);
        }
        return {};
    }

    std::string Speed() {
        std::string error;
        const auto value = Value("--speed", error);
        if (!value) {
            return error;
        }
        // As with choices, a bad value also clears any earlier speed.
        options_.speed = ParseInt(*value, 0, kFastestSpeed);
        if (!options_.speed) {
            return Format(Tr("--speed: '%s' is not a speed from 0 to 8"),
                          std::string(*value).c_str());
        }
        return {};
    }

    // Reads the next two arguments, each one of kContestants, and stores their names, so "2" is
    // kept as "expert".
    std::string Versus() {
        std::array<std::string, 2> names;
        for (std::string& name : names) {
            std::string error;
            const auto value = Value("--versus", error);
            if (!value) {
                return Tr("--versus needs two players");
            }
            const auto choice = ParseChoice(*value, kContestants);
            // Index 4 must be written "demo", because the number 4 is refused.
            if (!choice || (*choice == 4 && *value != "demo")) {
                return Format(Tr("--versus: '%s' is none of %s"), std::string(*value).c_str(),
                              Join(kContestants).c_str());
            }
            name = kContestants[*choice];
        }
        options_.versus = names;
        return {};
    }

    std::string Count(std::string_view name) {
        std::string error;
        const auto value = Value(name, error);
        if (!value) {
            return error;
        }
        if (name == "--games") {
            const auto games = ParseInt(*value, 1, kMostGames);
            if (!games) {
                return Format(Tr("--games: '%s' is not a count from 1 to 1000000"),
                              std::string(*value).c_str());
            }
            options_.games = *games;
            return {};
        }
        // Any 32-bit unsigned value. from_chars on an unsigned type refuses a leading '-', so "-1"
        // fails rather than wrapping.
        std::uint32_t seed = 0;
        const auto [end, failure] =
            std::from_chars(value->data(), value->data() + value->size(), seed);
        if (failure != std::errc() || end != value->data() + value->size()) {
            return Format(Tr("--seed: '%s' is not a number from 0 to 4294967295"),
                          std::string(*value).c_str());
        }
        options_.seed = seed;
        return {};
    }

    std::string Daily() {
        std::string error;
        const auto value = Value("--daily", error);
        if (!value) {
            return error;
        }
        // ParseDay judges the date, but the text as written is what is kept.
        if (!ParseDay(*value)) {
            return Format(Tr("--daily: '%s' is not a date YYYY-MM-DD from 2000 on"),
                          std::string(*value).c_str());
        }
        options_.daily = std::string(*value);
        return {};
    }

    std::string Online(std::string_view name) {
        std::string error;
        const auto value = Value(name, error);
        if (!value) {
            return error;
        }
        if (name == "--online") {
            // Only the start of the address is checked here.
            if (!value->starts_with("ws://") && !value->starts_with("http://")) {
                return Format(
                    Tr("--online: '%s' is no ws://HOST:PORT/ or http://HOST:PORT/ address"),
                    std::string(*value).c_str());
            }
            options_.online = std::string(*value);
        } else if (name == "--match") {
            // Accepts "new", "quick" or anything IsMatchCode accepts.
            if (*value != "new" && *value != "quick" && !online::IsMatchCode(*value)) {
                return Format(Tr("--match: '%s' is none of new, quick or a match's code"),
                              std::string(*value).c_str());
            }
            options_.match = std::string(*value);
        } else if (name == "--players") {
            // From 2 up to kMostVersusPlayers, bounds included.
            options_.players = ParseInt(*value, 2, kMostVersusPlayers);
            if (!options_.players) {
                return Format(Tr("--players: '%s' is not a count from 2 to %d"),
                              std::string(*value).c_str(), kMostVersusPlayers);
            }
        } else {
            // Only the first four contestants are allowed, so "demo" and 4 are refused; a number
            // is stored as its name.
            const auto strengths = std::span(kContestants).first(4);
            const auto choice = ParseChoice(*value, strengths);
            if (!choice) {
                return Format(Tr("%s: '%s' is none of %s (or 0..%d)"), "--as",
                              std::string(*value).c_str(), Join(strengths).c_str(), 3);
            }
            options_.as = std::string(strengths[static_cast<std::size_t>(*choice)]);
        }
        return {};
    }

    std::string PuzzleLevel() {
        std::string error;
        const auto value = Value("--puzzle-level", error);
        if (!value) {
            return error;
        }
        int level = 0;
        const auto [end, failure] =
            std::from_chars(value->data(), value->data() + value->size(), level);
        // Levels count from 1 here, up to kMaxLevels.
        if (failure != std::errc() || end != value->data() + value->size() || level < 1 ||
            level > static_cast<int>(kMaxLevels)) {
            return Format(Tr("--puzzle-level: '%s' is not a level from 1 to %d"),
                          std::string(*value).c_str(), static_cast<int>(kMaxLevels));
        }
        options_.puzzleLevel = level;
        return {};
    }

    // Rules are tried in order, and only the first that fails is reported. For example, "--versus
    // easy expert --clicks f" without --headless is told to add --headless before hearing that
    // --clicks does not go with --versus.
    std::string Check() const {
        // Any one online switch makes this an online run, which then needs both --online and
        // --match.
        const bool online = options_.online || options_.match || options_.as || options_.players;
        // The window plays matches of two against a person: strengths and more players are the
        // headless client's.
        if (online && (!options_.online || !options_.match || options_.clicks || options_.replay ||
                       options_.verify || options_.versus || options_.timedemo || options_.daily ||
                       ((options_.as || options_.players) && !options_.headless))) {
            return Tr("--online goes with --match, and --player, --statdump and (with "
                      "--headless) --as at most");
        }
        // A missing --match also compares unequal to "new", though the rule above already refuses
        // --players without --match.
        if (options_.players && options_.match != "new") {
            return Tr("--players goes with --match new");
        }
        if (options_.versus && !options_.headless) {
            return Tr("--versus goes with --headless");
        }
        if (options_.versus && (options_.clicks || options_.replay)) {
            return Tr("--versus cannot go with --clicks or --replay");
        }
        if (options_.clicks && options_.replay) {
            return Tr("--clicks and --replay cannot go together");
        }
        if (options_.verify && !options_.headless) {
            return Tr("--verify goes with --headless");
        }
        if (options_.verify &&
            (options_.clicks || options_.replay || options_.versus || options_.timedemo)) {
            return Tr("--verify goes alone, with --statdump at most");
        }
        // The message lists every mode whose record is marked daily, so it follows kModeRecords.
        if (options_.daily && (!options_.headless || !options_.clicks || !options_.mode ||
                               !IsDailyMode(*options_.mode))) {
            std::string daily;
            for (const ModeRecord& mode : kModeRecords) {
                if (mode.daily) {
                    daily += (daily.empty() ? "" : ", ") + std::string(mode.switchName);
                }
            }
            return Format(Tr("--daily goes with --headless, --clicks and --mode %s"),
                          daily.c_str());
        }
        if (options_.puzzleLevel && (!options_.mode || *options_.mode != kPuzzle)) {
            return Tr("--puzzle-level goes with --mode puzzle");
        }
        // --timedemo needs both --replay and --headless.
        if (options_.timedemo && !options_.replay) {
            return Tr("--timedemo goes with --replay");
        }
        // In a window the frames wait for the screen: there is nothing to time.
        if (options_.timedemo && !options_.headless) {
            return Tr("--timedemo goes with --headless");
        }
        return {};
    }

    std::span<const std::string_view> arguments_;
    RunOptions& options_;
    std::size_t next_ = 0;
};

} // namespace

ParsedCommandLine ParseCommandLine(std::span<const std::string_view> arguments) {
    ParsedCommandLine parsed;
    // Reader writes straight into parsed.options, so after an error the options hold whatever was
    // read before it.
    parsed.error = Reader(arguments, parsed.options).Run();
    return parsed;
}

// The base text ends with two paragraphs, on errors and on the licence. The extra sections are
// inserted before them, in the order daily, puzzle, online, players.
std::string CommandLineHelp() {
    std::string help = Tr(R"(Usage: pelloria [OPTION]...
Pelloria, a bubble-shooter puzzle game. With no option it opens its window and plays.

  --data DIR       the game's folder with clp/, wav/, music/ and PHOTO/ (default: data/ beside
                   the build's bin/, or the installed share/pelloria/); saved files go to
                   DIR/save/ when DIR may be written to, otherwise to
                   $XDG_DATA_HOME/pelloria/save (~/.local/share/pelloria/save)
  --headless       no window and no sound device; a virtual clock hands every frame exactly its
                   frame interval and nothing sleeps
  --player NAME    play as this player (created when missing)
  --mode M         strategy, arcade, sniper, marathon or versus (or 0..4)
  --level L        easy-ride, novice, expert or master (or 0..3)
  --speed S        speed index 0 (slowest) to 8 (fastest)
  --clicks FILE    play one new game from a script, one step a line:
                     X Y          a left click at (X, Y), taken when the game can shoot
                     rclick X Y   a right click
                     wait MS      let MS milliseconds of game time pass
                     key NAME     a key press: Left, Right, Up, Space, P, Pause, Escape,
                                  Enter, Tab, M, F5, ..., PadA, PadB, PadStart, PadLeft, ...;
                                  Shift+NAME with Shift held; a shooting key is
                                  taken when the game can shoot
                     aim DEGREES  aim as the keys do: degrees from straight up,
                                  negative to the left
                   blank lines and lines starting with # are skipped
  --replay FILE    watch a recording from its start to its end, then close
  --verify FILE    with --headless: play a recording on the game's rules alone, with no
                   window, pictures or frames, and write the statistics lines its replay
                   writes (the frames and game time as 0); a file that is no recording,
                   or holds more than 500000 records, is refused
  --statdump FILE  append one JSON line for every game that ends (in the window too)
  --timedemo       with --replay: print frames, wall time and frames per second
  --versus A B     with --headless: computer against computer in Versus, A and B each easy,
                   novice, expert, master (or 0..3) or demo (the demonstration's player); one
                   JSON line per match on standard output (and appended to --statdump FILE)
  --games N        the number of Versus matches (default 1)
  --seed S         the seed of the first Versus match (default 1); match i plays seed S + i
  --help           this text

A bad argument or an unreadable file ends the program with exit status 2.

Pelloria is free software under the GNU General Public License, version 3 or later.
)");
    const std::string puzzle = Tr(R"(
Puzzle levels:
  --mode puzzle    (or 5) designed levels from a level pack
  --puzzle-level N with --mode puzzle: play level N of the shipped level pack
)");
    // The puzzle section is appended to the daily one, so it follows it in the help.
    const std::string daily = Tr(R"(
Daily challenge:
  --daily DATE     with --headless, --clicks and --mode strategy or sniper: play the daily
                   board of that UTC day (YYYY-MM-DD), the same for every player
)") + puzzle;
    // Among the options, before the paragraphs on errors and the licence.
    const auto licence = help.rfind("\n\n");
    // `licence` is the break before the licence paragraph and `errors` the break before the
    // paragraph on errors. A licence break at 0 leaves nothing to search before it, and if either
    // break is missing the sections go at the end.
    const auto errors = licence == std::string::npos || licence == 0
                            ? std::string::npos
                            : help.rfind("\n\n", licence - 1);
    const std::string online = Tr(R"(
Online Versus:
  --online URL     with --headless: play one Versus match through the result server at URL
                   (its http://HOST:PORT/ address, or ws://HOST:PORT/versus), a computer
                   strength aiming for the player; the match's line goes to standard output
                   (and is appended to --statdump FILE)
  --match M        new (the match's code is printed first, for the other player), quick (with
                   whoever waits) or the code of a match made by another player
  --as S           the strength that aims: easy, novice, expert or master (default expert)
)");
    const std::string players = Tr(
        R"(  --players N      with --match new: a match of N players, 2 to 5 (default 2), which starts
                   once all have joined with its code
)");
    // The insertion goes at the first newline of that break, so the text starts with "\n" to end
    // the --help line. The daily and players parts drop their final newline, and the break's own
    // "\n\n" ends the last inserted line and leaves the blank line before the errors paragraph.
    help.insert(errors == std::string::npos ? help.size() : errors,
                "\n" + daily.substr(0, daily.size() - 1) + online +
                    players.substr(0, players.size() - 1));
    return help;
}

} // namespace pelloria
