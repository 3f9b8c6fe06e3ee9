/*
 * Reads plain-text levels. ImportRowLevels splits the text into lines and feeds each one to an
 * Importer, which gathers consecutive row-shaped lines into a block. At the first line that is not
 * a row, and again at the end of the text, the Importer checks the block and places it as one
 * level. Colour symbols are numbered once for the whole file, so a symbol keeps its colour across
 * levels. A failing level is noted and skipped, and the whole file is refused only for too many
 * lines, too many levels, or none.
 */
#include "game/LevelImport.h"

#include "game/PuzzleModel.h"

#include <algorithm>
#include <map>

namespace pelloria {

namespace {

constexpr std::size_t kMaxImportLines = 100'000;

bool IsEmptyMark(char c) { return c == '-' || c == '.' || c == '_'; }
bool IsColourMark(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The single-character cells of a line, or empty when it is no row.
std::vector<char> Cells(std::string_view line) {
    std::vector<char> cells;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            continue;
        }
        // A line is a row only if every non-blank character stands alone between blanks and is an
        // empty or colour mark: "r g -" gives three cells, while "rg -" gives none and so ends the
        // block.
        const bool alone = i + 1 == line.size() || line[i + 1] == ' ' || line[i + 1] == '\t' ||
                           line[i + 1] == '\r';
        if (!alone || !(IsEmptyMark(c) || IsColourMark(c))) {
            return {};
        }
        cells.push_back(c);
    }
    return cells;
}

class Importer {
public:
    explicit Importer(LevelImport& result) : result_(result) {}

    void Line(std::string_view line) {
        const std::vector<char> cells = Cells(line);
        // A blank line, or any line of ordinary text, yields no cells and closes the block under
        // way; further such lines close nothing more, since EndBlock skips an empty block.
        if (cells.empty()) {
            EndBlock();
            return;
        }
        block_.push_back(cells);
    }

    void EndBlock() {
        if (block_.empty()) {
            return;
        }
        // Failed blocks are counted too, so a note's number and a kept level's name both match the
        // block's place in the file.
        ++number_;
        std::string why = Place();
        if (why.empty()) {
            why = BoardFault(level_);
        }
        if (why.empty()) {
            level_.name = "Level " + std::to_string(number_);
            result_.levels.push_back(level_);
        } else {
            result_.notes.push_back("level " + std::to_string(number_) + ": " + why);
        }
        block_.clear();
    }

private:
    std::string Place() {
        level_ = Level();
        if (block_.size() > static_cast<std::size_t>(kLevelRows)) {
            return std::to_string(block_.size()) + " rows, more than the " +
                   std::to_string(kLevelRows) + " a level may have";
        }
        for (std::size_t row = 0; row < block_.size(); ++row) {
            // Rows alternate starting wide: row 1 holds 8 cells, row 2 holds 7, row 3 holds 8.
            const std::size_t wanted = row % 2 == 0 ? kImportWideRow : kImportWideRow - 1;
            if (block_[row].size() != wanted) {
                return "row " + std::to_string(row + 1) + " holds " +
                       std::to_string(block_[row].size()) + " cells, not " +
                       std::to_string(wanted) + " (rows of 8 and 7 in turn)";
            }
            for (std::size_t column = 0; column < wanted; ++column) {
                const char mark = block_[row][column];
                if (IsEmptyMark(mark)) {
                    continue;
                }
                const int colour = ColourOf(mark);
                if (colour < 0) {
                    return "more than 6 colours";
                }
                // Column c of row r lands at r * kColumns + kImportFirstColumn + c; short rows use
                // the same offset as wide ones.
                level_.cells[row * kColumns + kImportFirstColumn + column] = colour;
            }
        }
        return {};
    }

    // Symbols become colours in the order they first appear in the file.
    int ColourOf(char mark) {
        const auto found = colours_.find(mark);
        if (found != colours_.end()) {
            return found->second;
        }
        // colours_ lives for the whole file, so once six symbols exist, any later level using a
        // new symbol is refused as well.
        if (colours_.size() == 6) {
            return -1;
        }
        const int colour = static_cast<int>(colours_.size());
        colours_[mark] = colour;
        return colour;
    }

    LevelImport& result_;
    std::vector<std::vector<char>> block_;
    std::map<char, int> colours_;
    Level level_;
    int number_ = 0;
};

} // namespace

LevelImport ImportRowLevels(std::string_view text) {
    LevelImport result;
    Importer importer(result);
    std::size_t at = 0;
    std::size_t lines = 0;
    while (at < text.size()) {
        // The count is checked before each line, so a longer file is refused whole and any levels
        // already kept are dropped.
        if (++lines > kMaxImportLines) {
            result.levels.clear();
            result.error = "more than " + std::to_string(kMaxImportLines) + " lines";
            return result;
        }
        // A last line without a newline runs to the end: find returns npos there, and min turns it
        // into text.size().
        const std::size_t end = std::min(text.find('\n', at), text.size());
        importer.Line(text.substr(at, end - at));
        at = end + 1;
    }
    // Closes a final block that no non-row line followed.
    importer.EndBlock();
    if (result.levels.size() > kMaxLevels) {
        result.levels.clear();
        result.error = "more than " + std::to_string(kMaxLevels) + " levels";
    } else if (result.levels.empty()) {
        result.error = "no level in rows of 8 and 7 cells";
    }
    return result;
}

} // namespace pelloria
