/*
 * Tests three paths of the command-line runner: ParseCommandLine turning arguments into RunOptions
 * or an error text, ParseClickScript and LoadClickScript turning a script into steps, and StatLine
 * with AppendStatLine writing a game summary as one JSON line. Errors are checked by how they
 * begin, so a message may go on with details such as the allowed values. Each test builds its own
 * input, and the stat test uses a temporary file that it removes before and after.
 */
#include "main/CommandLine.h"
#include "main/ClickScript.h"
#include "main/StatDump.h"
#include "platform/KeyCodes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace pelloria {
namespace {

// Takes the arguments by value so that a braced list can be passed straight in.
ParsedCommandLine Parse(std::vector<std::string_view> arguments) {
    return ParseCommandLine(arguments);
}

TEST(CommandLine, ReadsEverySwitch) {
    const auto parsed =
        Parse({"--data", "pack", "--headless", "--player", "ANNA", "--mode", "marathon", "--level",
               "3", "--speed", "8", "--replay", "r.dat", "--statdump", "s.jsonl", "--timedemo"});
    ASSERT_EQ(parsed.error, "");
    const RunOptions& o = parsed.options;
    EXPECT_EQ(o.dataDir, "pack");
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.player, "ANNA");
    EXPECT_EQ(o.mode, 3);
    EXPECT_EQ(o.level, 3);
    EXPECT_EQ(o.speed, 8);
    EXPECT_EQ(o.replay, "r.dat");
    EXPECT_EQ(o.statdump, "s.jsonl");
    EXPECT_TRUE(o.timedemo);
    // --clicks was not given, so it stays empty.
    EXPECT_FALSE(o.clicks);
}

TEST(CommandLine, NothingGivenKeepsTheStoredOptions) {
    const auto parsed = Parse({});
    ASSERT_EQ(parsed.error, "");
    // These options are optional values: a switch that is not given leaves its value empty, so the
    // stored settings apply.
    EXPECT_FALSE(parsed.options.dataDir);
    EXPECT_FALSE(parsed.options.headless);
    EXPECT_FALSE(parsed.options.mode || parsed.options.level || parsed.options.speed ||
                 parsed.options.player);
}

// How the desktop opens a saved recording with the game: its file name alone.
TEST(CommandLine, AFileNamedAloneIsWatched) {
    // A single argument without a switch is taken as the recording to replay.
    const auto parsed = Parse({"/home/anna/Downloads/pelloria-ANNA-990.plrec"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.replay, "/home/anna/Downloads/pelloria-ANNA-990.plrec");
}

TEST(CommandLine, BadArgumentsSayWhatIsWrong) {
    // The cases cover a missing value, unknown names, numbers out of range, a number too large for
    // any integer, one with trailing letters, and a name with a path in it. They also cover
    // switches that need or exclude each other. A bare file name counts as --replay, so it clashes
    // with --clicks and a second one is unknown. --timedemo without --replay complains about
    // --replay before --headless.
    const struct {
        std::vector<std::string_view> arguments;
        std::string_view says;
    } cases[] = {
        {{"--frobnicate"}, "unknown argument '--frobnicate'"},
        {{"--mode"}, "--mode needs a value"},
        {{"--mode", "zen"}, "--mode: 'zen' is none of"},
        {{"--puzzle-level", "0"}, "--puzzle-level: '0' is not a level"},
        {{"--puzzle-level", "3"}, "--puzzle-level goes with --mode puzzle"},
        {{"--level", "4"}, "--level: '4' is none of"},
        {{"--speed", "9"}, "--speed: '9' is not a speed"},
        {{"--speed", "99999999999999999999"}, "--speed: '99999999999999999999'"},
        {{"--speed", "3x"}, "--speed: '3x'"},
        {{"--player", "../x"}, "--player: '../x' is not a name"},
        {{"--data", ""}, "--data needs a path"},
        {{"--clicks", "a", "--replay", "b"}, "--clicks and --replay cannot go together"},
        {{"--timedemo"}, "--timedemo goes with --replay"},
        {{"a.plrec", "b.plrec"}, "unknown argument 'b.plrec'"},
        {{"--replay", "a.plrec", "b.plrec"}, "unknown argument 'b.plrec'"},
        {{"--clicks", "a", "b.plrec"}, "--clicks and --replay cannot go together"},
        {{"--replay", "r.dat", "--timedemo"}, "--timedemo goes with --headless"},
    };
    for (const auto& c : cases) {
        const auto parsed = Parse(c.arguments);
        // starts_with compares only the start of the message.
        EXPECT_TRUE(parsed.error.starts_with(c.says)) << parsed.error;
    }
}

TEST(CommandLine, TheHelpEndsWithTheLicence) {
    const std::string help = CommandLineHelp();
    // Searching back from the second-to-last character skips the final newline and finds the one
    // before the last line, so the last line is kept together with its newline.
    const auto lastLine = help.substr(help.rfind('\n', help.size() - 2) + 1);
    EXPECT_EQ(lastLine,
              "Pelloria is free software under the GNU General Public License, version 3 or "
              "later.\n");
}

TEST(ClickScript, ReadsClicksWaitsAndKeys) {
    ClickScript script;
    std::string error;
    // A comment line, a blank line, an indented line and a CRLF ending are all accepted; a bare
    // pair of numbers is a click.
    ASSERT_TRUE(ParseClickScript("# aim left\n100 200\n\n  rclick 5 6\r\nwait 1500\nkey F5\n",
                                 script, error))
        << error;
    ASSERT_EQ(script.steps.size(), 4u);
    EXPECT_EQ(script.steps[0].kind, ScriptStep::Kind::kClick);
    EXPECT_EQ(script.steps[0].x, 100);
    EXPECT_EQ(script.steps[0].y, 200);
    EXPECT_EQ(script.steps[0].line, 2);
    EXPECT_EQ(script.steps[1].kind, ScriptStep::Kind::kRightClick);
    EXPECT_EQ(script.steps[1].line, 4);
    EXPECT_EQ(script.steps[2].kind, ScriptStep::Kind::kWait);
    EXPECT_EQ(script.steps[2].milliseconds, 1500);
    EXPECT_EQ(script.steps[3].kind, ScriptStep::Kind::kKey);
    EXPECT_EQ(script.steps[3].key, "F5");
    EXPECT_EQ(script.steps[3].keyCode, kKeyF5);

    // Keyboard and gamepad play: any key by name, Shift held, an aim in degrees.
    ASSERT_TRUE(
        ParseClickScript("key Shift+Left\nkey PadA\naim -12.5\ncelebrate 8000\n", script, error))
        << error;
    ASSERT_EQ(script.steps.size(), 4u);
    EXPECT_EQ(script.steps[3].kind, ScriptStep::Kind::kCelebrate);
    EXPECT_EQ(script.steps[3].milliseconds, 8000);
    EXPECT_EQ(script.steps[0].keyCode, kKeyLeft);
    // "Shift+" before a key name sets a modifier on the same step rather than making a separate
    // step.
    EXPECT_EQ(script.steps[0].modifiers, kModShift);
    EXPECT_EQ(script.steps[1].keyCode, kPadA);
    EXPECT_EQ(script.steps[2].kind, ScriptStep::Kind::kAim);
    EXPECT_DOUBLE_EQ(script.steps[2].degrees, -12.5);
}

TEST(ClickScript, BadLinesNameTheirNumber) {
    // Each case fails on the line it names. Bytes that are not printable, and the backslash
    // itself, come back as lower-case \x escapes, and the string_view with an explicit length
    // keeps the embedded NUL. A byte order mark after the first line is not skipped and shows up
    // as part of the step name.
    const struct {
        std::string_view text;
        std::string_view error;
    } cases[] = {
        {"100", "line 1: a click needs X and Y"},
        {"1 2\n800 10", "line 2: a click must lie within"},
        {"-1 10", "line 1: a click must lie within"},
        {"wait", "line 1: wait needs milliseconds"},
        {"wait 3600001", "line 1: wait needs milliseconds"},
        {"celebrate -1", "line 1: celebrate needs milliseconds"},
        {"key Nothing", "line 1: key needs a key name"},
        {"key Shift+", "line 1: key needs a key name"},
        {"aim", "line 1: aim needs degrees"},
        {"aim 91", "line 1: aim needs degrees"},
        {"aim -5x", "line 1: aim needs degrees"},
        {"shoot 1 2", "line 1: unknown step 'shoot'"},
        // Bytes of a binary file come back escaped, never raw to the terminal.
        {"\x01\x1b[2J\xff\\ 1 2", "line 1: unknown step '\\x01\\x1b[2J\\xff\\x5c'"},
        {std::string_view("\x7f\0z", 3), "line 1: unknown step '\\x7f\\x00z'"},
        {"1 2\n\xEF\xBB\xBF"
         "3 4",
         "line 2: unknown step '\\xef\\xbb\\xbf3'"},
    };
    for (const auto& c : cases) {
        ClickScript script;
        std::string error;
        EXPECT_FALSE(ParseClickScript(c.text, script, error)) << c.text;
        EXPECT_TRUE(error.starts_with(c.error)) << error;
    }
}

// A byte order mark is skipped only at the very start of the text.
TEST(ClickScript, AByteOrderMarkAtTheStartIsSkipped) {
    ClickScript script;
    std::string error;
    ASSERT_TRUE(ParseClickScript("\xEF\xBB\xBF"
                                 "100 200\n",
                                 script, error))
        << error;
    ASSERT_EQ(script.steps.size(), 1u);
    EXPECT_EQ(script.steps[0].x, 100);
}

TEST(ClickScript, AMissingFileIsNamed) {
    ClickScript script;
    std::string error;
    EXPECT_FALSE(LoadClickScript("/nonexistent/clicks.txt", script, error));
    // The message is the path followed by ": cannot be read".
    EXPECT_EQ(error, "/nonexistent/clicks.txt: cannot be read");
}

TEST(StatDump, OneLineWithTheKeysInOrderAppended) {
    GameSummary summary;
    summary.result = GameEnd::kWon;
    summary.mode = 3;
    summary.score = 530;
    // There are 272 cells, all -1 except the first, so the test can see where the board array
    // starts in the line.
    summary.board.assign(272, -1);
    summary.board[0] = 6;
    const std::string line = StatLine(summary);
    // Keys come in a fixed order and every field left unset is written as 0; only the start of the
    // line is compared, up to the first two board cells.
    EXPECT_TRUE(
        line.starts_with(R"({"result":"won","mode":3,"level":0,"level_number":0,)"
                         R"("score":530,"bonus":0,"shots":0,"left":0,"max_left":0,)"
                         R"("colours":0,"colours_removed":0,"bursts":0,"falls":0,"rows_pushed":0,)"
                         R"("frames":0,"game_ms":0,"board":[6,-1,)"))
        << line;
    // The line carries no newline of its own; AppendStatLine adds one per call.
    EXPECT_EQ(line.find('\n'), std::string::npos);

    const auto path = std::filesystem::temp_directory_path() / "pelloria-statdump-test.jsonl";
    // The file is removed first so that it holds only this test's two lines.
    std::filesystem::remove(path);
    ASSERT_TRUE(AppendStatLine(path, summary));
    ASSERT_TRUE(AppendStatLine(path, summary));
    std::ifstream in(path);
    std::string first, second, third;
    EXPECT_TRUE(std::getline(in, first) && std::getline(in, second));
    EXPECT_FALSE(std::getline(in, third));
    EXPECT_EQ(first, line);
    std::filesystem::remove(path);
    // A folder that does not exist makes the append report false.
    EXPECT_FALSE(AppendStatLine("/nonexistent/folder/s.jsonl", summary));
}

} // namespace
} // namespace pelloria
