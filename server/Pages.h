#pragma once

#include "server/ResultStore.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The server's pages: plain HTML with its own small style sheet, nothing loaded from elsewhere,
// and the same lists as JSON.

namespace pelloria::results {

// The best rows of one list of a category.
struct RowList {
    int total = 0; // rows in the list, shown or not
    std::vector<ResultRow> best;
};

// A category's lists: the ranked games (replayed and checked on a seed nobody could pick),
// those checked but played offline, and the results sent unchecked the old way.
struct CategoryList {
    int category = 0;
    RowList ranked;
    RowList offline;
    RowList unchecked;
};

std::string EscapeHtml(std::string_view text);

// "2026-12-12" of seconds since 1970, UTC.
std::string DayOf(std::int64_t received);

// Where the recording kept with the row is fetched: "/recording?list=...&value=...&name=...".
std::string RecordingLink(const ResultRow& row);

// A puzzle level of a pack, with the best of its results (fewest shots first).
struct PuzzleLevelRow {
    int number = 0; // its place in the pack, from 1
    std::string name;
    RowList results;
};

// "/puzzle?pack=NAME", NAME escaped.
std::string PuzzlePackLink(std::string_view pack);
// The packs whose levels the server lists, each a link to its page.
std::string PuzzlePage(const std::vector<std::string>& packs);
// Every level of the pack with its best result; a row's anchor is "level-NUMBER".
std::string PuzzlePackPage(std::string_view pack, const std::vector<PuzzleLevelRow>& levels);

// One list's table, a part of the pages.
std::string CategorySection(const CategoryList& list);

// A page of sections; with onlyCategory the title names it.
std::string TopPage(const std::vector<std::string>& sections, std::optional<int> onlyCategory);

// What the sender sees after a good submission of the old, unchecked kind; stored is false
// when the row was there already.
std::string SubmittedPage(const ResultRow& row, bool stored, int rank, int total);

// A page that says why the request was refused.
std::string RefusedPage(std::string_view title, std::string_view reason);

// A player's online Versus matches against other people, apart from any against the computer.
struct VersusStanding {
    std::string name;
    int won = 0;
    int lost = 0;
};

// How many of the latest kept matches the standings count.
inline constexpr int kVersusMatchesCounted = 20000;

// The standings of the players of the kept match records (the JSON texts the server keeps),
// the most wins first.
std::vector<VersusStanding> VersusStandings(const std::vector<std::string>& records);
std::string VersusPage(const std::vector<VersusStanding>& standings);
// {"players": [{"name": ..., "won": ..., "lost": ...}, ...]}
std::string VersusJson(const std::vector<VersusStanding>& standings);

// One category's lists as a JSON object: "rows" holds the ranked games, "offline" and
// "unchecked" the others; each row says whether the server checked it.
std::string CategoryJson(const CategoryList& list);

// {"categories": [...]} of CategoryJson texts.
std::string AllCategoriesJson(const std::vector<std::string>& categories);

} // namespace pelloria::results
