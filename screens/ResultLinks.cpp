/*
 * Reads and writes score-table rows for the result and top-10 windows. A row's player field is the
 * profile name padded to kScorePlayerWidth, followed by the typed name. Shot-counting modes store
 * kSniperBase minus the shots, so that the table's order puts the fewest shots first. BestRows
 * walks the rows from the highest and filters them by category and player.
 */
#include "screens/ResultLinks.h"

#include "persist/ModeTable.h"

#include <ctime>

namespace pelloria {

// A field no longer than the padded width holds no typed name and gives "".
std::string TypedName(const ScoreRow& row) {
    return row.player.size() > kScorePlayerWidth ? row.player.substr(kScorePlayerWidth) : "";
}

std::string ProfileName(const ScoreRow& row) {
    std::string name = row.player.substr(0, kScorePlayerWidth);
    // A field of nothing but blanks makes find_last_not_of return npos. Then npos+1 wraps to 0 and
    // the name becomes empty.
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
}

int ShownValue(int storedValue, int gameMode) {
    // The mapping is its own inverse: base-(base-s) is s. For example, 37 shots are stored as
    // 9999963 and shown as 37 again, which is why StoredValue calls it.
    return ModeOf(gameMode).CountsShots() ? kSniperBase - storedValue : storedValue;
}

int StoredValue(int shownValue, int gameMode) { return ShownValue(shownValue, gameMode); }

std::vector<const ScoreRow*> BestRows(const ScoreTable& table, int category,
                                      const std::string* onlyPlayer, int limit) {
    std::vector<const ScoreRow*> rows;
    const std::string code = std::to_string(category);
    // GetRows is walked from its end, so the rows come in descending key order, and the walk stops
    // once `limit` rows are gathered. The category is compared as its decimal text.
    for (auto it = table.GetRows().rbegin();
         it != table.GetRows().rend() && static_cast<int>(rows.size()) < limit; ++it) {
        const ScoreRow& row = it->second;
        if (row.category == code && (!onlyPlayer || ProfileName(row) == *onlyPlayer)) {
            rows.push_back(&row);
        }
    }
    return rows;
}

const ScoreRow* BestRowOf(const ScoreTable& table, int category, const std::string& player) {
    const auto rows = BestRows(table, category, &player, 1);
    return rows.empty() ? nullptr : rows.front();
}

std::string TodayScoreDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r is the POSIX thread-safe form. tm_mon counts from 0, hence the +1, while tm_year
    // is already years since 1900.
    localtime_r(&now, &local);
    return ScoreDate(local.tm_mday, local.tm_mon + 1, local.tm_year);
}

std::string ScoreLine(const std::string& date, const std::string& playerField, int category,
                      int value) {
    // The fields are joined by tabs in the order date, player field, category, value.
    return date + '\t' + playerField + '\t' + std::to_string(category) + '\t' +
           std::to_string(value);
}

} // namespace pelloria
