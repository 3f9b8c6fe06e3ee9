/*
 * Writes, reads and checks the JSON record of an online Versus match. WriteMatchRecord turns each
 * step into a small object and ReadMatchRecord reads it back, refusing a wrong format, version,
 * player count, step count or side. ReplayMatchRecord plays the steps on a VersusReferee from the
 * record's seed and compares the end it reaches with the recorded one. ResultTable and MatchLine
 * build the standings and the one-line summary of a match.
 */
#include "online/MatchRecord.h"

#include "game/VersusReferee.h"
#include "online/ResultTableJson.h"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace pelloria::online {

using Json = nlohmann::json;

namespace {

constexpr const char* kFormat = "pelloria-online-versus";
// Version 2 holds matches of more than two, with their leaves and result table; a match
// of two is written as version 1 was.
constexpr int kFormatVersion = 1;
constexpr int kManyPlayersVersion = 2;

Json EndJson(const MatchEnd& end) {
    Json object = {
        {"winner", end.winner}, {"why", end.why}, {"shots", end.shots}, {"sent", end.sent}};
    // Only ends with a table get the key, so two-player ends keep version 1's shape.
    if (!end.table.empty()) {
        object["table"] = TableJson(end.table);
    }
    return object;
}

// Throws invalid_argument when the winner is not one of the match's sides or when shots and sent
// do not hold one count per player; ReadMatchRecord turns that into no record.
MatchEnd EndOf(const Json& object, std::size_t players) {
    MatchEnd end;
    end.winner = object.at("winner").get<int>();
    end.why = object.at("why").get<std::string>();
    end.shots = object.at("shots").get<std::vector<int>>();
    end.sent = object.at("sent").get<std::vector<int>>();
    if (object.contains("table")) {
        end.table = TableOf(object.at("table"));
    }
    if (end.winner < 0 || end.winner >= static_cast<int>(players) || end.shots.size() != players ||
        end.sent.size() != players) {
        throw std::invalid_argument("no end of this match");
    }
    return end;
}

// The key tells the kind, "arrive" before "left" before "shot": {"shot":1,"aim":[40,200]} is side
// 1 shooting at (40, 200), and "clock" is false when absent.
MatchStep StepOf(const Json& each, std::size_t players) {
    MatchStep step;
    step.arrive = each.contains("arrive");
    step.left = each.contains("left");
    step.side = each.at(step.arrive ? "arrive" : (step.left ? "left" : "shot")).get<int>();
    if (!step.arrive && !step.left) {
        step.x = each.at("aim").at(0).get<int>();
        step.y = each.at("aim").at(1).get<int>();
        step.byClock = each.value("clock", false);
    }
    if (step.side < 0 || step.side >= static_cast<int>(players)) {
        throw std::invalid_argument("a step for no side of the match");
    }
    return step;
}

} // namespace

std::string WriteMatchRecord(const MatchRecord& record) {
    Json steps = Json::array();
    for (const MatchStep& step : record.steps) {
        if (step.arrive) {
            steps.push_back({{"arrive", step.side}});
        } else if (step.left) {
            steps.push_back({{"left", step.side}});
        } else if (step.byClock) {
            steps.push_back({{"shot", step.side}, {"aim", {step.x, step.y}}, {"clock", true}});
        } else {
            steps.push_back({{"shot", step.side}, {"aim", {step.x, step.y}}});
        }
    }
    // Three or more players write version 2; two write version 1.
    const int version = record.players.size() > 2 ? kManyPlayersVersion : kFormatVersion;
    return Json{{"format", kFormat},         {"version", version},        {"code", record.code},
                {"seed", record.seed},       {"players", record.players}, {"steps", steps},
                {"end", EndJson(record.end)}}
        .dump();
}

std::optional<MatchRecord> ReadMatchRecord(std::string_view text) {
    try {
        const Json object = Json::parse(text);
        const int version = object.at("version").get<int>();
        if (object.at("format") != kFormat ||
            (version != kFormatVersion && version != kManyPlayersVersion)) {
            return std::nullopt;
        }
        MatchRecord record;
        record.code = object.at("code").get<std::string>();
        record.seed = object.at("seed").get<std::uint32_t>();
        record.players = object.at("players").get<std::vector<std::string>>();
        const std::size_t players = record.players.size();
        // Version 1 holds exactly two players; version 2 holds from two up to kMostVersusPlayers.
        if (players < 2 || players > (version == kFormatVersion ? 2u : kMostVersusPlayers)) {
            return std::nullopt;
        }
        const Json& steps = object.at("steps");
        if (!steps.is_array() || steps.size() > kMostSteps) {
            return std::nullopt;
        }
        for (const Json& each : steps) {
            record.steps.push_back(StepOf(each, players));
        }
        record.end = EndOf(object.at("end"), players);
        return record;
    } catch (const Json::exception&) {
        return std::nullopt;
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

ReplayedMatch ReplayMatchRecord(const MatchRecord& record) {
    ReplayedMatch replayed;
    VersusReferee match(record.seed, static_cast<int>(record.players.size()));
    for (const MatchStep& step : record.steps) {
        // Any step after the referee sees the end refuses the whole record.
        if (match.Over()) {
            replayed.refusal = "steps after the end of the match";
            return replayed;
        }
        if (step.arrive) {
            match.Arrive(step.side);
        } else if (step.left) {
            match.Leave(step.side);
        } else {
            match.Shoot(step.side, step.x, step.y);
        }
    }
    // In a two-player match the one who left is the side that did not win: winner 0 means side 1
    // left.
    if (!match.Over() && record.end.why == "left" && match.Players() == 2) {
        // Who stayed is known only to the server that saw the other go; a match of more
        // keeps every leave among its steps.
        match.Leave(1 - record.end.winner);
    }
    if (!match.Over()) {
        replayed.refusal = "the steps end before the match does";
        return replayed;
    }
    MatchEnd& end = replayed.end;
    end.winner = match.Winner();
    end.why = match.Why();
    // Counts start at zero for each player, then take the referee's values side by side.
    end.shots.assign(record.players.size(), 0);
    end.sent.assign(record.players.size(), 0);
    for (int side = 0; side < match.Players(); ++side) {
        end.shots[side] = match.Shots(side);
        end.sent[side] = match.Sent(side);
    }
    // Only matches of more than two carry a table, as WriteMatchRecord and EndJson expect.
    if (record.players.size() > 2) {
        end.table = ResultTable(match, record.players);
    }
    // Every recorded field must agree; an empty refusal means the replay reached the same end.
    if (end.winner != record.end.winner || end.why != record.end.why ||
        end.shots != record.end.shots || end.sent != record.end.sent ||
        end.table != record.end.table) {
        replayed.refusal = "the steps lead to another end than the one recorded";
    }
    return replayed;
}

std::vector<ResultRow> ResultTable(const VersusReferee& match,
                                   const std::vector<std::string>& players) {
    // Places are indexed by side; the rows are sorted by place afterwards.
    const std::vector<int> places = match.Places();
    std::vector<ResultRow> table;
    for (int side = 0; side < match.Players(); ++side) {
        table.push_back({places[side], side, players[side], match.Shots(side), match.Sent(side),
                         match.Received(side)});
    }
    std::sort(table.begin(), table.end(),
              [](const ResultRow& a, const ResultRow& b) { return a.place < b.place; });
    return table;
}

std::string MatchLine(const MatchStart& start, const MatchEnd& end) {
    nlohmann::ordered_json line;
    line["online"] = start.code;
    line["seed"] = start.seed;
    if (start.players.size() > 2) {
        line["players"] = start.players;
        // The place is written only when the side is in range and the table has a row for it.
        if (start.side >= 0 && start.side < static_cast<int>(start.players.size())) {
            line["player"] = start.players[start.side];
            for (const ResultRow& row : end.table) {
                if (row.side == start.side) {
                    line["place"] = row.place;
                }
            }
        }
        const bool known = end.winner >= 0 && end.winner < static_cast<int>(start.players.size());
        // A winner outside the players' range is written as "none".
        line["winner"] = known ? start.players[end.winner] : "none";
        line["why"] = end.why;
        nlohmann::ordered_json table = nlohmann::ordered_json::array();
        for (const ResultRow& row : end.table) {
            table.push_back({{"place", row.place},
                             {"name", row.name},
                             {"shots", row.shots},
                             {"sent", row.sent},
                             {"received", row.received}});
        }
        line["table"] = table;
        return line.dump();
    }
    // With two players, "a" and "b" stand for sides 0 and 1, as in the offline versus lines.
    line["a"] = start.players[0];
    line["b"] = start.players[1];
    line["winner"] = end.winner == 0 ? "a" : (end.winner == 1 ? "b" : "none");
    line["why"] = end.why;
    line["shots"] = {{"a", end.shots[0]}, {"b", end.shots[1]}};
    line["sent"] = {{"a", end.sent[0]}, {"b", end.sent[1]}};
    return line.dump();
}

} // namespace pelloria::online
