/*
 * Runs the pelloria-levels command line: RunLevelsTool picks check, generate or import by the
 * first word and passes the whole argument list on. Generate and import read their trailing "--key
 * value" pairs with ReadFlags and their bounded integers with Number. They then build a LevelPack
 * and send it through WritePack, either atomically to the --output file or to standard output.
 * Check reads a pack file and reports, for each level, the fault from CheckLevel or the earlier
 * level with the same board. Status 2 marks a bad command line or file, and 1 a level that failed
 * or could not be made.
 */
#include "tools/levels/LevelsTool.h"

#include "game/LevelImport.h"
#include "game/LevelPack.h"
#include "game/PuzzleGenerator.h"
#include "game/PuzzleSolver.h"
#include "platform/AtomicFile.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>

namespace pelloria {

namespace {

// Printed to err on a command-line fault, and to out for --help or -h.
constexpr const char* kUsage =
    "usage: pelloria-levels check PACK\n"
    "       pelloria-levels generate --count N --seed S [--trials T] [--name NAME] [--output "
    "FILE]\n"
    "       pelloria-levels import FILE [--name NAME] [--margin M] [--trials T] [--output FILE]\n"
    "\n"
    "check     replays every level's stored solution on the game's rules and prints\n"
    "          \"N levels\"; fails on a level the solution does not clear, that the\n"
    "          pack cannot hold, or that repeats another\n"
    "generate  makes N levels that the computer player clears, rated by how often\n"
    "          its four strengths clear them, the easiest first\n"
    "import    turns a plain-text file of levels in rows of 8 and 7 cells into a\n"
    "          pack, each level with a solution found by the computer player and a\n"
    "          budget M shots above it (3)\n";

// Parses the whole of text as a base-10 long within [low, high]. Overflow, trailing characters or
// an out-of-range value give nullopt: "12x" fails because end stops at 'x', and "-1" with low 0
// fails the range test.
std::optional<long> Number(const std::string& text, long low, long high) {
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

// "--key value" pairs after the command's own words.
struct Flags {
    // Arguments not starting with "--", in their order; each command decides how many it allows.
    std::vector<std::string> words;
    // Each recognised option with the argument after it. Duplicates are kept in order.
    std::vector<std::pair<std::string, std::string>> pairs;
    // Set on the first unknown option or an option given last. Parsing stops there, so words and
    // pairs may be incomplete.
    std::string fault;

    // Returns the first pair with this key, so with a repeated option the earliest value wins. The
    // pointer is valid only while this Flags lives.
    const std::string* Find(const std::string& key) const {
        for (const auto& [name, value] : pairs) {
            if (name == key) {
                return &value;
            }
        }
        return nullptr;
    }
};

// Starts at index 1 so that the command word is skipped. A value is taken as it stands even when
// it begins with "--": "--name --seed" sets the name to "--seed".
Flags ReadFlags(const std::vector<std::string>& args, const std::vector<std::string>& known) {
    Flags flags;
    for (std::size_t i = 1; i < args.size(); ++i) {
        // rfind with position 0 only tests whether the argument starts with "--".
        if (args[i].rfind("--", 0) != 0) {
            flags.words.push_back(args[i]);
            continue;
        }
        // An option in last place has no value to pair with, so it is a fault just like an unknown
        // option.
        if (std::find(known.begin(), known.end(), args[i]) == known.end() || i + 1 == args.size()) {
            flags.fault = "unknown option or missing value: " + args[i];
            return flags;
        }
        flags.pairs.emplace_back(args[i], args[i + 1]);
        // Skips the value that was just paired.
        ++i;
    }
    return flags;
}

// Formats the pack once and sends the text to the --output file, replaced atomically, or else to
// out. Returns 2 only when the file cannot be written.
int WritePack(const LevelPack& pack, const Flags& flags, std::ostream& out, std::ostream& err) {
    const std::string text = FormatLevelPack(pack);
    if (const std::string* file = flags.Find("--output")) {
        if (!WriteFileAtomically(*file, text)) {
            err << "pelloria-levels: " << *file << ": cannot be written\n";
            return 2;
        }
        return 0;
    }
    out << text;
    return 0;
}

// Expects exactly "check PACK". A read failure returns 2 before any level is checked.
int Check(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 2) {
        err << kUsage;
        return 2;
    }
    const LevelPackReading reading = ReadLevelPackFile(args[1]);
    if (!reading.Ok()) {
        err << "pelloria-levels: " << args[1] << ": " << reading.error << '\n';
        return 2;
    }
    const std::vector<Level>& levels = reading.pack.levels;
    int failed = 0;
    // Checks every level instead of stopping at the first fault, so all problems are listed.
    for (std::size_t i = 0; i < levels.size(); ++i) {
        std::string fault = CheckLevel(levels[i]);
        // Compares level i only with earlier levels and stops at the first match, so if levels 2
        // and 5 share a board, level 5 is reported as "the same board as level 2". A level that
        // already failed CheckLevel is not compared.
        for (std::size_t j = 0; j < i && fault.empty(); ++j) {
            if (levels[j].SameBoard(levels[i])) {
                fault = "the same board as level " + std::to_string(j + 1);
            }
        }
        if (!fault.empty()) {
            err << "level " << i + 1 << " \"" << levels[i].name << "\": " << fault << '\n';
            ++failed;
        }
    }
    // The count is printed whether or not levels failed.
    out << levels.size() << " levels\n";
    if (failed > 0) {
        err << failed << " of " << levels.size() << " levels failed\n";
        return 1;
    }
    return 0;
}

int Generate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // --count and --seed are required. Stray words or a flag fault print the usage and return 2.
    const Flags flags = ReadFlags(args, {"--count", "--seed", "--trials", "--name", "--output"});
    const std::string* count = flags.Find("--count");
    const std::string* seed = flags.Find("--seed");
    GeneratorOptions options;
    // The count is bounded by kMaxLevels so that one pack can hold every requested level. The seed
    // takes the full unsigned 32-bit range, 0 to 4294967295.
    const auto countValue = count ? Number(*count, 1, static_cast<long>(kMaxLevels)) : std::nullopt;
    const auto seedValue = seed ? Number(*seed, 0, 4294967295L) : std::nullopt;
    if (!flags.fault.empty() || !flags.words.empty() || !countValue || !seedValue) {
        // The fault line appears only when ReadFlags set one. A missing or out-of-range number
        // shows just the usage.
        err << (flags.fault.empty() ? "" : "pelloria-levels: " + flags.fault + "\n") << kUsage;
        return 2;
    }
    options.count = static_cast<int>(*countValue);
    options.seed = static_cast<std::uint32_t>(*seedValue);
    // Without --trials, options.trials keeps the GeneratorOptions default.
    if (const std::string* trials = flags.Find("--trials")) {
        const auto value = Number(*trials, 1, 100);
        if (!value) {
            err << kUsage;
            return 2;
        }
        options.trials = static_cast<int>(*value);
    }
    if (const std::string* name = flags.Find("--name")) {
        options.packName = *name;
    }
    // Reports every 25th board tried, such as 25, 50 and 75. err is captured by reference and is
    // used during GenerateLevels.
    options.progress = [&err](int made, int tried) {
        if (tried % 25 == 0) {
            err << "pelloria-levels: " << made << " levels from " << tried << " boards\n";
        }
    };
    const LevelPack pack = GenerateLevels(options);
    // Fewer levels than asked gives status 1, and nothing is written.
    if (static_cast<int>(pack.levels.size()) < options.count) {
        err << "pelloria-levels: only " << pack.levels.size() << " levels could be made\n";
        return 1;
    }
    return WritePack(pack, flags, out, err);
}

// The whole of a file that should be text of a sensible size.
std::optional<std::string> ReadText(const std::string& file, std::ostream& err) {
    // The error_code overloads report failure through error instead of throwing. is_regular_file
    // also turns away directories and missing paths.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        err << "pelloria-levels: " << file << ": not a regular file\n";
        return std::nullopt;
    }
    // The size is checked against kMaxPackBytes before reading, so an oversized file is refused
    // without being loaded.
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size > kMaxPackBytes) {
        err << "pelloria-levels: " << file << ": " << (error ? "cannot be read" : "too large")
            << '\n';
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    // The buffer is sized in advance and filled in one read. A file shorter than its reported size
    // fails the read.
    std::string text(static_cast<std::size_t>(size), '\0');
    if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
        err << "pelloria-levels: " << file << ": cannot be read\n";
        return std::nullopt;
    }
    return text;
}

int Import(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Needs exactly one word, the input file. --margin defaults to 3 and is capped by
    // kMaxShotBudget; --trials defaults to 3 and must lie between 1 and 100.
    const Flags flags = ReadFlags(args, {"--name", "--margin", "--trials", "--output"});
    const std::string* margin = flags.Find("--margin");
    const std::string* trials = flags.Find("--trials");
    const auto marginValue = margin ? Number(*margin, 0, kMaxShotBudget) : std::optional<long>(3);
    const auto trialsValue = trials ? Number(*trials, 1, 100) : std::optional<long>(3);
    if (!flags.fault.empty() || flags.words.size() != 1 || !marginValue || !trialsValue) {
        err << (flags.fault.empty() ? "" : "pelloria-levels: " + flags.fault + "\n") << kUsage;
        return 2;
    }
    const std::string& file = flags.words.front();
    const std::optional<std::string> text = ReadText(file, err);
    if (!text) {
        return 2;
    }
    // A parse error rejects the whole file. Notes are reported but do not stop the import, and
    // each one counts toward the total in the closing summary.
    const LevelImport imported = ImportRowLevels(*text);
    if (!imported.error.empty()) {
        err << "pelloria-levels: " << file << ": " << imported.error << '\n';
        return 2;
    }
    for (const std::string& note : imported.notes) {
        err << "pelloria-levels: " << note << '\n';
    }
    LevelPack pack;
    const std::string* name = flags.Find("--name");
    // Without --name the pack takes the file's stem, so "set1.txt" gives "set1". An empty or
    // over-long name becomes "Imported".
    pack.name = name ? *name : std::filesystem::path(file).stem().string();
    if (pack.name.empty() || pack.name.size() > kMaxNameBytes) {
        pack.name = "Imported";
    }
    // The level is taken by value so that its seed is set on a copy. Seeds count only kept levels:
    // if the second of three is left out, the third gets seed 2.
    for (Level level : imported.levels) {
        level.balls.seed = static_cast<std::uint32_t>(pack.levels.size() + 1);
        // A level the computer player cannot clear is dropped with a message instead of failing
        // the import.
        if (!ProveLevel(level, static_cast<int>(*marginValue), static_cast<int>(*trialsValue), 1)) {
            err << "pelloria-levels: " << level.name
                << ": the computer player does not clear it; left out\n";
            continue;
        }
        pack.levels.push_back(std::move(level));
    }
    // Status 1 comes only when no level survives; otherwise a partial pack is written.
    if (pack.levels.empty()) {
        err << "pelloria-levels: " << file << ": no level could be proven\n";
        return 1;
    }
    // With 8 levels, 2 notes and 7 proven, this prints "7 of 10 levels imported".
    err << "pelloria-levels: " << pack.levels.size() << " of "
        << imported.levels.size() + imported.notes.size() << " levels imported\n";
    return WritePack(pack, flags, out, err);
}

} // namespace

// No arguments prints the usage to err and returns 2. --help or -h as the first word prints it to
// out and returns 0. Each command receives the full list, its own word included.
int RunLevelsTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        (args.empty() ? err : out) << kUsage;
        return args.empty() ? 2 : 0;
    }
    if (args[0] == "check") {
        return Check(args, out, err);
    }
    if (args[0] == "generate") {
        return Generate(args, out, err);
    }
    if (args[0] == "import") {
        return Import(args, out, err);
    }
    // Any other first word is an unknown command and returns status 2.
    err << "pelloria-levels: unknown command \"" << args[0] << "\"\n" << kUsage;
    return 2;
}

} // namespace pelloria
