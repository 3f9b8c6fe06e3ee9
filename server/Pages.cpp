/*
 * Builds the results site's HTML pages and JSON answers as strings. Most pages are Head, then
 * Navigation, then a main part closed by kTail; tables are built row by row with Cell, whose text
 * callers must escape first. Ranks come from Places, so the HTML and the JSON number tied rows
 * alike. Category sections and JSON objects are built one at a time and joined by TopPage and
 * AllCategoriesJson, and Versus standings are counted from stored match records before either form
 * shows them.
 */
#include "server/Pages.h"

#include "online/MatchRecord.h"
#include "server/Categories.h"
#include "server/ValidText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <map>

namespace pelloria::results {

namespace {

// Inlined into every page's head, so each page is one self-contained response; the column widths
// follow RowTable's rank, name, value, day, game order, and narrow screens hide the fourth column.
constexpr std::string_view kStyle = R"(<style>
body{font-family:"Liberation Sans",Arial,sans-serif;margin:0;background:#f4f1ea;color:#222}
header{background:#2b5fa8;color:#fff;padding:14px 24px}
header h1{margin:0;font-size:26px}header a{color:#fff;text-decoration:none}
nav{padding:8px 24px;background:#dfe8f5;line-height:1.9}
nav a{margin-right:12px;color:#1d3f70;white-space:nowrap}
main{padding:8px 24px 32px;max-width:900px}
section{margin:20px 0}h2{font-size:20px;margin:0 0 6px}
table{border-collapse:collapse;width:100%;table-layout:fixed;background:#fff;box-shadow:0 1px 3px #0002}
th,td{padding:4px 10px;text-align:left;border-bottom:1px solid #e4e4e4;overflow-wrap:anywhere}
th:first-child{width:3em}th:nth-child(3){width:7em}th:nth-child(4){width:9em}
th{background:#eef2f8;font-weight:600}
td.n,th.n{text-align:right;font-variant-numeric:tabular-nums}
tr.you td{background:#fff3c4}
p.empty{color:#777;font-style:italic}h3{font-size:16px;margin:14px 0 2px}
p.aside{color:#555;margin:0 0 6px}
p.note{background:#fff;padding:12px 16px;border-left:4px solid #2b5fa8}
p.refused{border-left-color:#c0392b}
@media (max-width:600px){header,nav,main{padding-left:10px;padding-right:10px}
th:nth-child(4),td:nth-child(4){display:none}th,td{padding:4px 6px}}
</style>)";

// Only the title is escaped; the rest is fixed markup.
std::string Head(std::string_view title) {
    std::string page = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                       "<title>";
    page += EscapeHtml(title);
    page += "</title>\n";
    page += kStyle;
    page += "\n</head><body>\n<header><h1><a href=\"/\">Pelloria results</a></h1></header>\n";
    return page;
}

std::string Navigation() {
    std::string nav = "<nav>";
    // One link per category, in the order CategoriesInPageOrder gives, then the fixed Puzzle and
    // Versus links.
    for (int category : CategoriesInPageOrder()) {
        nav += "<a href=\"/top?category=" + std::to_string(category) + "\">" +
               EscapeHtml(CategoryTitle(category)) + "</a> ";
    }
    return nav + "<a href=\"/puzzle\">Puzzle</a> <a href=\"/versus\">Versus online</a></nav>\n";
}

constexpr std::string_view kTail = "</main></body></html>\n";

// Places from the best; equal values share one.
std::vector<int> Places(const std::vector<ResultRow>& best) {
    // Competition ranks over rows already sorted best first: values 90, 90, 70 give 1, 1, 3. Ties
    // are found only between neighbours, so unsorted rows would be misnumbered.
    std::vector<int> places;
    for (std::size_t i = 0; i < best.size(); ++i) {
        const bool tie = i > 0 && best[i].value == best[i - 1].value;
        places.push_back(tie ? places.back() : static_cast<int>(i) + 1);
    }
    return places;
}

// Text goes in as given: callers escape names, while RecordingCell passes markup on purpose.
std::string Cell(std::string_view text, bool number = false) {
    return std::string(number ? "<td class=\"n\">" : "<td>") + std::string(text) + "</td>";
}

// A link that saves the game's recording, for the game to play.
std::string RecordingCell(const ResultRow& row) {
    // The link is escaped again for the attribute, turning each & between query fields into &amp;.
    return row.hasRecording
               ? Cell("<a href=\"" + EscapeHtml(RecordingLink(row)) + "\" download>watch</a>")
               : Cell("");
}

std::string RowTable(int category, const RowList& list) {
    std::string page = "<table><thead><tr><th class=\"n\">#</th><th>name</th><th class=\"n\">" +
                       ValueLabel(category) +
                       "</th><th>sent</th><th>game</th></tr></thead><tbody>\n";
    const std::vector<int> ranks = Places(list.best);
    for (std::size_t i = 0; i < list.best.size(); ++i) {
        const ResultRow& row = list.best[i];
        page += "<tr>" + Cell(std::to_string(ranks[i]), true) + Cell(EscapeHtml(row.name)) +
                Cell(std::to_string(row.value), true) + Cell(DayOf(row.received)) +
                RecordingCell(row) + "</tr>\n";
    }
    page += "</tbody></table>";
    // The note shows only when the list holds more rows than it lists: 100 shown of 340 adds "The
    // best 100 of 340."
    if (list.total > static_cast<int>(list.best.size())) {
        page += "<p>The best " + std::to_string(list.best.size()) + " of " +
                std::to_string(list.total) + ".</p>";
    }
    return page;
}

// The lists beside the ranked one, each under its heading, when it holds rows.
std::string AsideTable(int category, const RowList& list, std::string_view heading,
                       std::string_view about) {
    // An empty aside adds nothing, not even its heading.
    if (list.best.empty()) {
        return {};
    }
    return "<h3>" + std::string(heading) + "</h3>\n<p class=\"aside\">" + std::string(about) +
           "</p>\n" + RowTable(category, list);
}

} // namespace

std::string EscapeQuery(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    for (unsigned char c : text) {
        // Letters, digits and - _ . ~ pass unchanged; every other byte becomes %XX, so a space
        // becomes %20.
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            escaped += static_cast<char>(c);
        } else {
            escaped += '%';
            // High nibble first, in upper case: byte 0x2F gives %2F.
            escaped += kHex[c >> 4];
            escaped += kHex[c & 15];
        }
    }
    return escaped;
}

std::string RecordingLink(const ResultRow& row) {
    // Category and value are plain numbers; only the name needs escaping.
    return "/recording?list=" + std::to_string(row.category) +
           "&value=" + std::to_string(row.value) + "&name=" + EscapeQuery(row.name);
}

std::string PuzzlePackLink(std::string_view pack) { return "/puzzle?pack=" + EscapeQuery(pack); }

std::string PuzzlePage(const std::vector<std::string>& packs) {
    std::string page = Head("Pelloria results: Puzzle");
    page += Navigation();
    page += "<main>\n<section><h2>Puzzle</h2>\n<p class=\"note\">Each level has a table of "
            "its own: the fewest shots that cleared it.</p>\n<ul>\n";
    for (const std::string& pack : packs) {
        page += "<li><a href=\"" + EscapeHtml(PuzzlePackLink(pack)) + "\">" + EscapeHtml(pack) +
                "</a></li>\n";
    }
    // An empty pack list still gets one item, so the list is never bare.
    if (packs.empty()) {
        page += "<li>This server lists no level pack.</li>\n";
    }
    page += "</ul>\n</section>\n";
    return page + std::string(kTail);
}

std::string PuzzlePackPage(std::string_view pack, const std::vector<PuzzleLevelRow>& levels) {
    std::string page = Head("Pelloria results: Puzzle \u00b7 " + std::string(pack));
    page += Navigation();
    page += "<main>\n<section><h2>Puzzle \u00b7 " + EscapeHtml(pack) +
            "</h2>\n<p class=\"note\">The fewest shots that cleared each level, in games the "
            "server replayed.</p>\n";
    page += "<table><thead><tr><th class=\"n\">level</th><th>name</th><th class=\"n\">"
            "shots</th><th>best</th><th class=\"n\">results</th><th>game</th></tr></thead>"
            "<tbody>\n";
    for (const PuzzleLevelRow& level : levels) {
        // The first row of each level's list is taken as its best; a level with no results gets
        // empty cells but still shows its total.
        const ResultRow* best = level.results.best.empty() ? nullptr : &level.results.best[0];
        // Each row carries a level-N id, so a link can point straight at one level.
        page += "<tr id=\"level-" + std::to_string(level.number) + "\">" +
                Cell(std::to_string(level.number), true) + Cell(EscapeHtml(level.name)) +
                Cell(best ? std::to_string(best->value) : "", true) +
                Cell(best ? EscapeHtml(best->name) : "") +
                Cell(std::to_string(level.results.total), true) +
                (best ? RecordingCell(*best) : Cell("")) + "</tr>\n";
    }
    page += "</tbody></table>\n</section>\n";
    return page + std::string(kTail);
}

std::string CategorySection(const CategoryList& list) {
    std::string page = "<section id=\"category-" + std::to_string(list.category) + "\"><h2>" +
                       EscapeHtml(CategoryTitle(list.category)) + "</h2>\n";
    // The ranked list falls back to a "No results yet" line, while the two asides are left out
    // entirely when empty.
    page += list.ranked.best.empty() ? "<p class=\"empty\">No results yet.</p>"
                                     : RowTable(list.category, list.ranked);
    page += AsideTable(list.category, list.offline, "Played offline",
                       "Replayed and checked, but on a seed the game chose itself.");
    page += AsideTable(list.category, list.unchecked, "Not checked",
                       "Sent the old way, as a line the server cannot check.");
    return page + "</section>\n";
}

std::string EscapeHtml(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    // Both kinds of quote are escaped too, so the result fits inside attribute values as well as
    // text.
    for (char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        case '\'': escaped += "&#39;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

std::string DayOf(std::int64_t received) {
    const std::time_t time = static_cast<std::time_t>(received);
    std::tm parts{};
    // The day is taken in UTC, not the server's local zone, so every viewer sees the same day.
    gmtime_r(&time, &parts);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
    return text;
}

std::string TopPage(const std::vector<std::string>& sections, std::optional<int> onlyCategory) {
    // The title names a category only when one was asked for; the sections arrive already built.
    std::string page = Head(onlyCategory ? "Pelloria results: " + CategoryTitle(*onlyCategory)
                                         : std::string("Pelloria results"));
    page += Navigation();
    page += "<main>\n";
    for (const std::string& section : sections) {
        page += section;
    }
    return page + std::string(kTail);
}

std::string SubmittedPage(const ResultRow& row, bool stored, int rank, int total) {
    std::string page = Head("Pelloria results: your result");
    page += Navigation();
    page += "<main>\n<p class=\"note\">";
    // stored says whether this call added the row; either way the rank and total are shown.
    page += stored ? "Your result is on the list." : "This result was on the list already.";
    page += " It is number " + std::to_string(rank) + " of " + std::to_string(total) + " in " +
            EscapeHtml(CategoryTitle(row.category)) +
            ", among the results that were not checked: a line like this one cannot be checked, "
            "so only games the game sends whole are ranked.</p>\n";
    page += "<table><thead><tr><th class=\"n\">#</th><th>name</th><th class=\"n\">" +
            ValueLabel(row.category) + "</th><th>category</th></tr></thead><tbody>\n";
    // The single row gets class you, which the style shades.
    page += "<tr class=\"you\">" + Cell(std::to_string(rank), true) + Cell(EscapeHtml(row.name)) +
            Cell(std::to_string(row.value), true) + Cell(EscapeHtml(CategoryTitle(row.category))) +
            "</tr>\n</tbody></table>\n";
    page += "<p><a href=\"/top?category=" + std::to_string(row.category) + "\">The best of " +
            EscapeHtml(CategoryTitle(row.category)) + "</a></p>\n";
    return page + std::string(kTail);
}

std::string RefusedPage(std::string_view title, std::string_view reason) {
    std::string page = Head("Pelloria results: " + std::string(title));
    // No navigation here, only a link back to the front page.
    page += "<main>\n<h2>" + EscapeHtml(title) + "</h2>\n<p class=\"note refused\">" +
            EscapeHtml(reason) + "</p>\n<p><a href=\"/\">All results</a></p>\n";
    return page + std::string(kTail);
}

namespace {

// Uses the same Places as the HTML, so JSON ranks match the page's; checked is the caller's word
// for the whole list, copied to each row.
nlohmann::json RowsJson(const RowList& list, bool checked) {
    nlohmann::json rows = nlohmann::json::array();
    const std::vector<int> ranks = Places(list.best);
    for (std::size_t i = 0; i < list.best.size(); ++i) {
        const ResultRow& row = list.best[i];
        nlohmann::json each = {{"rank", ranks[i]},
                               {"name", row.name},
                               {"value", row.value},
                               {"received", row.received},
                               {"checked", checked}};
        // The recording key is present only for rows that have one, never as null.
        if (row.hasRecording) {
            each["recording"] = RecordingLink(row);
        }
        rows.push_back(std::move(each));
    }
    return rows;
}

} // namespace

std::string CategoryJson(const CategoryList& list) {
    // dump with error_handler_t::replace puts U+FFFD for invalid UTF-8 in names instead of
    // throwing, so one bad name cannot fail the whole answer.
    return nlohmann::json{{"category", list.category},
                          {"mode", ModeName(list.category)},
                          {"level", LevelName(list.category)},
                          {"value", ValueLabel(list.category)},
                          {"lowerIsBetter", LowerIsBetter(list.category)},
                          {"total", list.ranked.total},
                          {"rows", RowsJson(list.ranked, true)},
                          {"offlineTotal", list.offline.total},
                          {"offline", RowsJson(list.offline, true)},
                          {"uncheckedTotal", list.unchecked.total},
                          {"unchecked", RowsJson(list.unchecked, false)}}
        .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string AllCategoriesJson(const std::vector<std::string>& categories) {
    // Elements are joined as raw text, not parsed, so each must already be one JSON value such as
    // CategoryJson gives.
    std::string json = "{\"categories\":[";
    for (std::size_t i = 0; i < categories.size(); ++i) {
        json += (i ? "," : "") + categories[i];
    }
    return json + "]}";
}

std::vector<VersusStanding> VersusStandings(const std::vector<std::string>& records) {
    // Keyed by name, so players come out in name order, which the stable sort keeps among equal
    // records.
    std::map<std::string, VersusStanding> players;
    for (const std::string& text : records) {
        const auto record = online::ReadMatchRecord(text);
        // Records that do not parse are skipped, not counted.
        if (!record) {
            continue;
        }
        // Each seat counts once: the winner's side gains a win and every other side a loss, so a
        // four-player match adds one win and three losses.
        for (int side = 0; side < static_cast<int>(record->players.size()); ++side) {
            VersusStanding& player = players[record->players[side]];
            player.name = record->players[side];
            (side == record->end.winner ? player.won : player.lost) += 1;
        }
    }
    std::vector<VersusStanding> standings;
    for (auto& [name, player] : players) {
        standings.push_back(std::move(player));
    }
    // Most wins first, then fewest losses: 5 won 2 lost ranks above 5 won 3 lost, and ties in both
    // keep name order.
    std::stable_sort(standings.begin(), standings.end(), [](const auto& a, const auto& b) {
        return a.won != b.won ? a.won > b.won : a.lost < b.lost;
    });
    return standings;
}

std::string VersusPage(const std::vector<VersusStanding>& standings) {
    std::string page = Head("Pelloria results: Versus online");
    page += Navigation();
    page += "<main>\n<section><h2>Versus online</h2>\n<p class=\"note\">Matches between people "
            "played through this server, whose rules it kept; games against the computer are "
            "not among them.</p>\n";
    page += "<table><thead><tr><th>name</th><th class=\"n\">won</th><th class=\"n\">lost</th>"
            "</tr></thead><tbody>\n";
    for (const VersusStanding& player : standings) {
        // Names come from stored records, so they are made valid UTF-8 before escaping.
        page += "<tr>" + Cell(EscapeHtml(ValidUtf8(player.name))) +
                Cell(std::to_string(player.won), true) + Cell(std::to_string(player.lost), true) +
                "</tr>\n";
    }
    page += "</tbody></table>\n</section>\n";
    return page + std::string(kTail);
}

std::string VersusJson(const std::vector<VersusStanding>& standings) {
    nlohmann::json players = nlohmann::json::array();
    for (const VersusStanding& player : standings) {
        players.push_back({{"name", player.name}, {"won", player.won}, {"lost", player.lost}});
    }
    // Raw names go here; the replace handler swaps invalid UTF-8 bytes rather than throwing.
    return nlohmann::json{{"players", players}}.dump(-1, ' ', false,
                                                     nlohmann::json::error_handler_t::replace);
}

} // namespace pelloria::results
