#include "main/StatDump.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace pelloria {

std::string StatLine(const GameSummary& s) {
    nlohmann::ordered_json line;
    line["result"] = GameEndName(s.result);
    line["mode"] = s.mode;
    line["level"] = s.level;
    line["level_number"] = s.levelNumber;
    line["score"] = s.score;
    line["bonus"] = s.bonus;
    line["shots"] = s.shots;
    line["left"] = s.left;
    line["max_left"] = s.maxLeft;
    line["colours"] = s.colours;
    line["colours_removed"] = s.coloursRemoved;
    line["bursts"] = s.bursts;
    line["falls"] = s.falls;
    line["rows_pushed"] = s.rowsPushed;
    line["frames"] = s.frames;
    line["game_ms"] = s.gameMs;
    line["board"] = s.board;
    if (s.versus) {
        line["winner"] = s.versus->winner;
        line["computer_shots"] = s.versus->computerShots;
        line["sent"] = s.versus->sent;
        line["received"] = s.versus->received;
        line["computer_board"] = s.versus->computerBoard;
    }
    return line.dump();
}

bool AppendStatLine(const std::filesystem::path& path, const GameSummary& summary) {
    std::ofstream out(path, std::ios::app | std::ios::binary);
    out << StatLine(summary) << '\n';
    out.flush();
    return static_cast<bool>(out);
}

} // namespace pelloria
