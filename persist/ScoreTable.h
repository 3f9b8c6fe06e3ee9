#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// The one score table shared by all players, stored as text in the player
// database: each row is "date<TAB>player<TAB>category<TAB>score".

namespace pelloria {

// Names in the player field are padded with blanks to this width, followed by
// the name typed in the results window.
inline constexpr std::size_t kScorePlayerWidth = 100;
// Rows kept per player field and category when the table is written.
inline constexpr int kRowsPerCategoryKey = 10;

struct ScoreRow {
    std::int32_t score = 0;
    std::string date;     // "day-month-years since 1900"
    std::string player;   // padded current name + typed name
    std::string category; // the score category code in decimal
};

class ScoreTable {
public:
    // Ordered by score ascending; a new row goes after the rows of equal score.
    using Rows = std::multimap<std::int32_t, ScoreRow>;

    // Adds every row of the text that has exactly four fields.
    void ParseScores(std::string_view text);
    // Highest score first, equal scores in reverse order of addition, at most
    // ten rows per player field and category.
    std::string SerializeScores() const;
    // Adds one line (no line feed); its last field runs to the end. False when
    // the line has fewer than four fields.
    bool AddScoreLine(std::string_view line);
    // Removes the rows of `category`; with `onlyPlayer`, only that player's.
    void DeleteScores(std::string_view category, const std::optional<std::string>& onlyPlayer);

    const Rows& GetRows() const { return rows_; }
    void Clear() { rows_.clear(); }

private:
    void Add(ScoreRow row) { rows_.emplace(row.score, std::move(row)); }

    Rows rows_;
};

// The player field of a new row.
std::string ScorePlayerField(std::string_view currentPlayer, std::string_view typedName);

// The date field for a local date: day, month 1..12, years since 1900 (126
// in 2026), as every stored row has it; a four-digit year would mix two forms
// in one table.
std::string ScoreDate(int dayOfMonth, int month, int yearsSince1900);

} // namespace pelloria
