/*
 * Reads and writes the line-based level pack format. ParseLevelPack runs a PackParser over the
 * text line by line. Every error is thrown as a Fault and caught once, where it becomes "line N:
 * why" using the parser's line counter, and the pack is emptied. The parser needs the version line
 * before anything else. After it comes an optional pack name, then levels, each opened by "level",
 * filled by key lines and by rows starting with '|', and closed by "end". ReadLevelPackFile caps
 * the size before reading, and FormatLevelPack writes the format back in the order the parser
 * accepts.
 */
#include "game/LevelPack.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

namespace pelloria {

namespace {

constexpr std::string_view kMagic = "pelloria-levels";
// A colour id is its index here, so 'r' is 0 and 'c' is 5; CellFromLetter reads '.' as kEmpty and
// any other letter as -2.
constexpr std::string_view kLetters = "rygbpc"; // colour ids 0..5
constexpr std::size_t kMaxLineBytes = 4096;

struct Fault {
    std::string what;
};

std::string_view Trim(std::string_view text) {
    // Trailing carriage returns are cut too, so files with CRLF line ends read the same as files
    // with LF.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    return text;
}

// Splits "key rest" at the first space.
std::pair<std::string_view, std::string_view> KeyAndRest(std::string_view line) {
    // With no space, the whole line is the key and the rest is empty: "end" gives key "end". The
    // rest is trimmed, so extra spaces after the key vanish.
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) {
        return {line, {}};
    }
    return {line.substr(0, space), Trim(line.substr(space + 1))};
}

std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < text.size()) {
        // Runs of spaces give no empty words: in "a  b", the empty piece between the two spaces is
        // skipped. Only spaces separate words; a tab stays inside a word.
        const std::size_t end = std::min(text.find(' ', at), text.size());
        if (end > at) {
            words.push_back(text.substr(at, end - at));
        }
        at = end + 1;
    }
    return words;
}

template <typename Number> std::optional<Number> ParseNumber(std::string_view text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "12x" and "" are refused, and so are out-of-range values,
    // which from_chars reports as an error.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// Printable and short: a name shows in the level select and a file could
// otherwise smuggle control sequences into a terminal.
std::string CheckedName(std::string_view name, std::string_view what) {
    if (name.empty()) {
        throw Fault{std::string(what) + " without a name"};
    }
    if (name.size() > kMaxNameBytes) {
        throw Fault{std::string(what) + " name longer than " + std::to_string(kMaxNameBytes) +
                    " bytes"};
    }
    for (unsigned char c : name) {
        // Bytes 0x80 and up pass, so multi-byte UTF-8 names are kept; only ASCII control bytes and
        // DEL are refused.
        if (c < 0x20 || c == 0x7F) {
            throw Fault{std::string(what) + " name holds a control character"};
        }
    }
    return std::string(name);
}

BallRule ParseBalls(std::string_view rest) {
    const std::vector<std::string_view> words = Words(rest);
    BallRule rule;
    // This needs exactly two words: "random 7" sets the seed and leaves the kind as BallRule's
    // default. "random" alone, or with extra words, falls to the error below.
    if (words.size() == 2 && words[0] == "random") {
        const auto seed = ParseNumber<std::uint32_t>(words[1]);
        if (!seed) {
            throw Fault{"\"balls random\" needs a seed from 0 to 4294967295"};
        }
        rule.seed = *seed;
        return rule;
    }
    if (words.size() >= 2 && words[0] == "list") {
        // words.size() - 1 is the number of colour letters after "list".
        if (words.size() - 1 > kMaxListedBalls) {
            throw Fault{"\"balls list\" holds more than " + std::to_string(kMaxListedBalls) +
                        " balls"};
        }
        rule.kind = BallRule::Kind::kList;
        for (std::size_t i = 1; i < words.size(); ++i) {
            // A word longer than one character becomes -2, so it fails the check below just like
            // an unknown letter.
            const int colour = words[i].size() == 1 ? CellFromLetter(words[i][0]) : -2;
            if (colour < 0) {
                throw Fault{"\"balls list\" names no colour with \"" + std::string(words[i]) +
                            "\""};
            }
            rule.list.push_back(colour);
        }
        return rule;
    }
    throw Fault{"\"balls\" must be \"random SEED\" or \"list\" and colour letters"};
}

std::vector<CellPoint> ParseSolution(std::string_view rest) {
    std::vector<CellPoint> aims;
    for (std::string_view word : Words(rest)) {
        // A word without a comma has no y and is refused. "120,300" splits into 120 and 300, each
        // of which must lie strictly inside the field edges.
        const std::size_t comma = word.find(',');
        const auto x = ParseNumber<int>(word.substr(0, comma));
        const auto y = comma == std::string_view::npos ? std::nullopt
                                                       : ParseNumber<int>(word.substr(comma + 1));
        if (!x || !y || *x <= kFieldLeft || *x >= kFieldRight || *y <= kFieldTop ||
            *y >= kFieldBottom) {
            throw Fault{"aim \"" + std::string(word) + "\" is no point X,Y inside the field"};
        }
        // The check comes before the append, so kMaxShotBudget aims are allowed and the next one
        // is refused.
        if (aims.size() == kMaxShotBudget) {
            throw Fault{"solution longer than " + std::to_string(kMaxShotBudget) + " shots"};
        }
        aims.push_back({*x, *y});
    }
    return aims;
}

// One row of the board: 17 cells apart by spaces, odd rows one space in.
void ParseRow(std::string_view line, int row, Level& level) {
    // Row has already made sure the line starts with '|'. Rows are counted from zero, so odd rows
    // (the second, fourth, ...) must then have a space and even rows must not.
    std::string_view cells = line.substr(1);
    const bool odd = (row & 1) != 0;
    if (odd != (!cells.empty() && cells.front() == ' ')) {
        throw Fault{odd ? "row " + std::to_string(row + 1) +
                              " must start \"| \" (odd rows sit half a ball right)"
                        : "row " + std::to_string(row + 1) + " must start \"|\" and a cell"};
    }
    if (odd) {
        cells.remove_prefix(1);
    }
    // kColumns cells with single spaces between take kColumns * 2 - 1 characters, so a double
    // space or a missing cell fails here.
    if (cells.size() != kColumns * 2 - 1) {
        throw Fault{"row " + std::to_string(row + 1) + " does not hold " +
                    std::to_string(kColumns) + " cells apart by spaces"};
    }
    for (int column = 0; column < kColumns; ++column) {
        const char letter = cells[static_cast<std::size_t>(column) * 2];
        const int cell = CellFromLetter(letter);
        // Each letter sits at an even offset, with its gap at the odd offset before it; an unknown
        // letter and a non-space gap both give the same message.
        if (cell == -2 || (column > 0 && cells[static_cast<std::size_t>(column) * 2 - 1] != ' ')) {
            throw Fault{"row " + std::to_string(row + 1) + ": \"" + std::string(1, letter) +
                        "\" is no cell (. r y g b p c)"};
        }
        level.cells[static_cast<std::size_t>(row * kColumns + column)] = cell;
    }
}

class PackParser {
public:
    LevelPack Parse(std::string_view text) {
        std::size_t at = 0;
        while (at < text.size()) {
            std::size_t end = text.find('\n', at);
            if (end == std::string_view::npos) {
                end = text.size();
            }
            ++lineNumber_;
            const std::string_view line = text.substr(at, end - at);
            if (line.size() > kMaxLineBytes) {
                throw Fault{"line longer than " + std::to_string(kMaxLineBytes) + " bytes"};
            }
            Line(line);
            at = end + 1;
        }
        if (!versionSeen_) {
            throw Fault{"no \"pelloria-levels 1\" line: not a level pack"};
        }
        if (level_) {
            throw Fault{"level \"" + level_->name + "\" has no \"end\""};
        }
        if (pack_.levels.empty()) {
            throw Fault{"no levels"};
        }
        return std::move(pack_);
    }

    int LineNumber() const { return lineNumber_; }

private:
    void Line(std::string_view raw) {
        // Rows are tested on the raw line, before trimming, because the space after '|' carries
        // the half-ball offset; a row indented before its '|' is trimmed and then fails as a key.
        if (!raw.empty() && raw.front() == '|') {
            Row(raw);
            return;
        }
        const std::string_view line = Trim(raw);
        if (line.empty() || line.front() == '#') {
            return;
        }
        const auto [key, rest] = KeyAndRest(line);
        // Blank and comment lines are skipped above, so they may come before the version line; any
        // other line in that place is refused.
        if (!versionSeen_) {
            Version(key, rest);
            return;
        }
        if (key == "pack") {
            // A pack line after a level, or a second one, fails. CheckedName refuses an empty
            // name, so a non-empty pack_.name reliably marks the line as seen.
            if (!pack_.name.empty() || !pack_.levels.empty() || level_) {
                throw Fault{"\"pack\" must come once, before the levels"};
            }
            pack_.name = CheckedName(rest, "pack");
        } else if (key == "level") {
            StartLevel(rest);
        } else if (!level_) {
            throw Fault{"\"" + std::string(key) + "\" outside a level"};
        } else {
            LevelLine(key, rest);
        }
    }

    void Version(std::string_view key, std::string_view rest) {
        if (key != kMagic) {
            throw Fault{"no \"pelloria-levels 1\" line: not a level pack"};
        }
        const auto version = ParseNumber<int>(rest);
        if (!version || *version < 1) {
            throw Fault{"unreadable version \"" + std::string(rest) + "\""};
        }
        if (*version > kLevelPackVersion) {
            throw Fault{"version " + std::to_string(*version) +
                        " comes from a newer Pelloria; this one reads version " +
                        std::to_string(kLevelPackVersion)};
        }
        versionSeen_ = true;
    }

    void StartLevel(std::string_view rest) {
        if (level_) {
            throw Fault{"level \"" + level_->name + "\" has no \"end\""};
        }
        // The check comes before the level opens, so exactly kMaxLevels levels are accepted.
        if (pack_.levels.size() == kMaxLevels) {
            throw Fault{"more than " + std::to_string(kMaxLevels) + " levels"};
        }
        level_.emplace();
        level_->name = CheckedName(rest, "level");
        rows_ = 0;
        // Each level starts with fresh seen flags and a row count of zero, and its cells keep
        // Level's defaults wherever no row sets them.
        seen_ = {};
    }

    void Row(std::string_view line) {
        if (!level_) {
            throw Fault{"a row outside a level"};
        }
        // rowsDone is set by the first key line after a row, so rows split by a key line fail
        // here.
        if (seen_.rowsDone) {
            throw Fault{"the rows of a level must stand together"};
        }
        if (rows_ == kLevelRows) {
            throw Fault{"more than " + std::to_string(kLevelRows) + " rows"};
        }
        // The size > 1 bound keeps the leading '|', so substr(1) in ParseRow always has a
        // character to skip.
        while (line.size() > 1 && (line.back() == ' ' || line.back() == '\r')) {
            line.remove_suffix(1);
        }
        ParseRow(line, rows_, *level_);
        ++rows_;
        seen_.rows = true;
    }

    void LevelLine(std::string_view key, std::string_view rest) {
        if (seen_.rows) {
            seen_.rowsDone = true;
        }
        if (key == "shots") {
            Once(seen_.shots, key);
            const auto shots = ParseNumber<int>(rest);
            if (!shots || *shots < 1 || *shots > kMaxShotBudget) {
                throw Fault{"\"shots\" must be 1 to " + std::to_string(kMaxShotBudget)};
            }
            level_->shots = *shots;
        } else if (key == "balls") {
            Once(seen_.balls, key);
            level_->balls = ParseBalls(rest);
        } else if (key == "difficulty") {
            Once(seen_.difficulty, key);
            const auto difficulty = ParseNumber<double>(rest);
            // The range test is negated rather than flipped, so NaN, which fails every comparison,
            // is refused too.
            if (!difficulty || !(*difficulty >= 0 && *difficulty <= 1)) {
                throw Fault{"\"difficulty\" must be 0 to 1"};
            }
            level_->difficulty = *difficulty;
        } else if (key == "solution") {
            Once(seen_.solution, key);
            level_->solution = ParseSolution(rest);
        } else if (key == "end") {
            EndLevel();
        } else {
            throw Fault{"unknown key \"" + std::string(key) + "\""};
        }
    }

    void Once(bool& seen, std::string_view key) {
        if (seen) {
            throw Fault{"\"" + std::string(key) + "\" twice in one level"};
        }
        seen = true;
    }

    void EndLevel() {
        // Missing parts are reported in this order, so a level lacking both rows and shots reports
        // rows; difficulty is optional.
        const char* missing = !seen_.rows       ? "rows"
                              : !seen_.shots    ? "\"shots\""
                              : !seen_.balls    ? "\"balls\""
                              : !seen_.solution ? "\"solution\""
                                                : nullptr;
        if (missing) {
            throw Fault{"level \"" + level_->name + "\" has no " + missing};
        }
        // A solution may use fewer shots than the budget but never more.
        if (static_cast<int>(level_->solution.size()) > level_->shots) {
            throw Fault{"level \"" + level_->name +
                        "\": the solution takes more shots than \"shots\""};
        }
        // Resetting level_ is what tells Parse and StartLevel that no level is open any more.
        pack_.levels.push_back(std::move(*level_));
        level_.reset();
    }

    struct Seen {
        bool rows = false;
        bool rowsDone = false;
        bool shots = false;
        bool balls = false;
        bool difficulty = false;
        bool solution = false;
    };

    LevelPack pack_;
    std::optional<Level> level_;
    Seen seen_;
    int rows_ = 0;
    int lineNumber_ = 0;
    bool versionSeen_ = false;
};

void FormatRows(const Level& level, std::ostringstream& out) {
    // Rows are written up to the last one holding a ball, and at least one. A ball in row 3 alone
    // writes three rows; an empty board writes one.
    int rows = 1;
    for (int cell = 0; cell < kCells; ++cell) {
        if (level.cells[static_cast<std::size_t>(cell)] != kEmpty) {
            rows = cell / kColumns + 1;
        }
    }
    for (int row = 0; row < rows; ++row) {
        out << ((row & 1) != 0 ? "| " : "|");
        for (int column = 0; column < kColumns; ++column) {
            out << (column > 0 ? " " : "")
                << CellLetter(level.cells[static_cast<std::size_t>(row * kColumns + column)]);
        }
        out << '\n';
    }
}

} // namespace

bool IsLevelName(std::string_view name) {
    try {
        // The empty "what" only shapes the message, and the message is thrown away here.
        CheckedName(name, "");
        return true;
    } catch (const Fault&) {
        return false;
    }
}

char CellLetter(int cell) {
    // Any id outside 0..5 prints as '.', the parser's empty mark.
    return cell >= 0 && cell < static_cast<int>(kLetters.size())
               ? kLetters[static_cast<std::size_t>(cell)]
               : '.';
}

int CellFromLetter(char letter) {
    if (letter == '.') {
        return kEmpty;
    }
    const std::size_t at = kLetters.find(letter);
    // -2 is kept apart from kEmpty, so callers can tell an unknown letter from an empty cell.
    return at == std::string_view::npos ? -2 : static_cast<int>(at);
}

LevelPackReading ParseLevelPack(std::string_view text) {
    PackParser parser;
    LevelPackReading reading;
    try {
        reading.pack = parser.Parse(text);
    } catch (const Fault& fault) {
        reading.error = "line " + std::to_string(parser.LineNumber()) + ": " + fault.what;
        // The partly read pack is dropped, so an error never comes with levels.
        reading.pack = {};
    }
    return reading;
}

LevelPackReading ReadLevelPackFile(const std::filesystem::path& file) {
    std::error_code error;
    LevelPackReading reading;
    // The error-code overload returns false rather than throwing, so a missing path reads as "not
    // a regular file".
    if (!std::filesystem::is_regular_file(file, error)) {
        reading.error = "not a regular file";
        return reading;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    // The size is capped before the buffer below is allocated to that size.
    if (error || size > kMaxPackBytes) {
        reading.error = error ? "cannot be read" : "larger than a level pack can be";
        return reading;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    // A file that has shrunk since the size check makes the read fall short and fail.
    if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
        reading.error = "cannot be read";
        return reading;
    }
    return ParseLevelPack(text);
}

std::string FormatLevelPack(const LevelPack& pack) {
    std::ostringstream out;
    out << kMagic << ' ' << kLevelPackVersion << '\n';
    // An empty name writes no pack line, and the parser would refuse a "pack" line with no name.
    if (!pack.name.empty()) {
        out << "pack " << pack.name << '\n';
    }
    for (const Level& level : pack.levels) {
        out << "\nlevel " << level.name << '\n';
        out << "shots " << level.shots << '\n';
        if (level.balls.kind == BallRule::Kind::kRandom) {
            out << "balls random " << level.balls.seed << '\n';
        } else {
            out << "balls list";
            for (int colour : level.balls.list) {
                out << ' ' << CellLetter(colour);
            }
            out << '\n';
        }
        // A negative difficulty writes no line. With three decimals, 0.12345 is written as 0.123
        // and reads back rounded.
        if (level.difficulty >= 0) {
            char text[16];
            std::snprintf(text, sizeof text, "%.3f", level.difficulty);
            out << "difficulty " << text << '\n';
        }
        FormatRows(level, out);
        // The solution follows the rows, which sets rowsDone, and "end" then closes the level, so
        // the output parses back in the order the parser requires.
        out << "solution";
        for (const CellPoint& aim : level.solution) {
            out << ' ' << aim.x << ',' << aim.y;
        }
        out << "\nend\n";
    }
    return out.str();
}

} // namespace pelloria
