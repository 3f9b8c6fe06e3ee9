/*
 * Parses and writes the shared score table as tab-separated lines. Rows sit in a multimap keyed by
 * score, which serialisation walks backwards to put the highest first; the player field pads names
 * to a fixed width that deletion trims again.
 */
#include "persist/ScoreTable.h"

#include "persist/ConfigTree.h"

#include <array>
#include <unordered_map>

namespace pelloria {

namespace {

// Splits at tabs, ignoring carriage returns. With `lastRunsToEnd` the fourth
// field takes the rest of the text, tabs included.
std::optional<ScoreRow> SplitRow(std::string_view line, bool lastRunsToEnd) {
    std::array<std::string, 4> fields;
    int tabs = 0;
    for (char c : line) {
        if (c == '\r') {
            continue;
        }
        // After the third tab, a line added whole keeps any further tabs in its score field, while
        // a parsed line with a fourth tab is rejected.
        if (c == '\t' && !(lastRunsToEnd && tabs == 3)) {
            ++tabs;
            if (tabs > 3) {
                return std::nullopt;
            }
            continue;
        }
        fields[tabs] += c;
    }
    if (tabs != 3) {
        return std::nullopt;
    }
    return ScoreRow{DecimalTextToInt(fields[3]), std::move(fields[0]), std::move(fields[1]),
                    std::move(fields[2])};
}

std::string_view StripTrailingBlanks(std::string_view text) {
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

void ScoreTable::ParseScores(std::string_view text) {
    std::size_t start = 0;
    // The <= lets an empty text, or a last line without a line feed, be split too; an empty line
    // has no tabs and is skipped.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        std::size_t stop = end == std::string_view::npos ? text.size() : end;
        if (auto row = SplitRow(text.substr(start, stop - start), false)) {
            Add(std::move(*row));
        }
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
}

std::string ScoreTable::SerializeScores() const {
    std::unordered_map<std::string, int> countPerKey;
    std::string text;
    for (auto it = rows_.rbegin(); it != rows_.rend(); ++it) {
        const ScoreRow& row = it->second;
        // Rows beyond ten for a key are left out of the text but stay in the table.
        if (++countPerKey[row.player + row.category] > kRowsPerCategoryKey) {
            continue;
        }
        text += row.date + '\t' + row.player + '\t' + row.category + '\t' +
                std::to_string(row.score) + '\n';
    }
    return text;
}

bool ScoreTable::AddScoreLine(std::string_view line) {
    auto row = SplitRow(line, true);
    if (!row) {
        return false;
    }
    Add(std::move(*row));
    return true;
}

void ScoreTable::DeleteScores(std::string_view category,
                              const std::optional<std::string>& onlyPlayer) {
    for (auto it = rows_.begin(); it != rows_.end();) {
        const ScoreRow& row = it->second;
        bool match = row.category == category;
        if (match && onlyPlayer) {
            std::string_view field = row.player;
            // Only a field at least as long as the padded width is cut to that width and stripped,
            // so "Ann" followed by 97 blanks and "Champ" matches "Ann".
            if (field.size() >= kScorePlayerWidth) {
                field = StripTrailingBlanks(field.substr(0, kScorePlayerWidth));
            }
            match = field == *onlyPlayer;
        }
        it = match ? rows_.erase(it) : std::next(it);
    }
}

std::string ScorePlayerField(std::string_view currentPlayer, std::string_view typedName) {
    std::string field(currentPlayer);
    // A name of 100 characters or more is not padded, so the typed name follows it directly.
    if (field.size() < kScorePlayerWidth) {
        field.append(kScorePlayerWidth - field.size(), ' ');
    }
    return field.append(typedName);
}

// Day 5, month 3 and year 126 give "5-3-126", without leading zeros.
std::string ScoreDate(int dayOfMonth, int month, int yearsSince1900) {
    return std::to_string(dayOfMonth) + "-" + std::to_string(month) + "-" +
           std::to_string(yearsSince1900);
}

} // namespace pelloria
