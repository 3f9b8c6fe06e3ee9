/*
 * Turns a GameSummary into one JSON statistics line and appends it to a file. StatLine fills an
 * ordered_json in a set key order, fitting each board to kCells with WholeBoard and adding the
 * versus keys only for versus games. AppendStatLine writes that line and reports whether the
 * stream stayed good.
 */
#include "main/StatDump.h"

#include "field/FieldGeometry.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <fstream>

namespace pelloria {

namespace {

// A line always holds the whole board; one shorter (no board made yet) ends
// in zeros, as the lines always had it.
std::array<int, kCells> WholeBoard(const std::vector<int>& cells) {
    std::array<int, kCells> board{};
    // A vector of 3 cells gives those 3 followed by zeros; one longer than kCells is cut to
    // kCells.
    std::copy_n(cells.begin(), std::min(cells.size(), board.size()), board.begin());
    return board;
}

const char* WinnerName(int outcome) {
    // A positive outcome names the player, a negative one the computer, and zero gives an empty
    // name.
    return outcome > 0 ? "player" : (outcome < 0 ? "computer" : "");
}

} // namespace

std::string StatLine(const GameSummary& s) {
    nlohmann::ordered_json line;
    line["result"] = GameEndName(s.result);
    line["mode"] = s.mode;
    line["level"] = s.level;
    line["level_number"] = s.levelNumber;
    line["score"] = s.score;
    line["bonus"] = s.bonus;
    line["shots"] = s.shots;
    line["left"] = s.missesLeft;
    line["max_left"] = s.missesAllowed;
    line["colours"] = s.colours;
    line["colours_removed"] = s.coloursRemoved;
    line["bursts"] = s.bursts;
    line["falls"] = s.falls;
    line["rows_pushed"] = s.rowsPushed;
    line["frames"] = s.frames;
    line["game_ms"] = s.gameMs;
    line["board"] = WholeBoard(s.board);
    if (s.versus) {
        line["winner"] = WinnerName(s.versus->outcome);
        line["computer_shots"] = s.versus->computerShots;
        line["sent"] = s.versus->sent;
        line["received"] = s.versus->received;
        line["computer_board"] = WholeBoard(s.versus->computerBoard);
    }
    return line.dump();
}

bool AppendStatLine(const std::filesystem::path& path, const GameSummary& summary) {
    // Binary, so the newline is written without translation.
    std::ofstream out(path, std::ios::app | std::ios::binary);
    out << StatLine(summary) << '\n';
    out.flush();
    // The state after the flush covers a file that did not open as well as a failed write.
    return static_cast<bool>(out);
}

} // namespace pelloria
