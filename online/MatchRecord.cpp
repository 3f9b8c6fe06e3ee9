#include "online/MatchRecord.h"

#include "game/VersusReferee.h"

#include <nlohmann/json.hpp>

namespace pelloria::online {

using Json = nlohmann::json;

namespace {

constexpr const char* kFormat = "pelloria-online-versus";
constexpr int kFormatVersion = 1;

Json EndJson(const MatchEnd& end) {
    return {{"winner", end.winner}, {"why", end.why}, {"shots", end.shots}, {"sent", end.sent}};
}

} // namespace

std::string WriteMatchRecord(const MatchRecord& record) {
    Json steps = Json::array();
    for (const MatchStep& step : record.steps) {
        if (step.arrive) {
            steps.push_back({{"arrive", step.side}});
        } else if (step.byClock) {
            steps.push_back({{"shot", step.side}, {"aim", {step.x, step.y}}, {"clock", true}});
        } else {
            steps.push_back({{"shot", step.side}, {"aim", {step.x, step.y}}});
        }
    }
    return Json{{"format", kFormat},         {"version", kFormatVersion}, {"code", record.code},
                {"seed", record.seed},       {"players", record.players}, {"steps", steps},
                {"end", EndJson(record.end)}}
        .dump();
}

std::optional<MatchRecord> ReadMatchRecord(std::string_view text) {
    try {
        const Json object = Json::parse(text);
        if (object.at("format") != kFormat || object.at("version") != kFormatVersion) {
            return std::nullopt;
        }
        MatchRecord record;
        record.code = object.at("code").get<std::string>();
        record.seed = object.at("seed").get<std::uint32_t>();
        record.players = object.at("players").get<std::array<std::string, 2>>();
        const Json& steps = object.at("steps");
        if (!steps.is_array() || steps.size() > kMostSteps) {
            return std::nullopt;
        }
        for (const Json& each : steps) {
            MatchStep step;
            step.arrive = each.contains("arrive");
            step.side = each.at(step.arrive ? "arrive" : "shot").get<int>();
            if (!step.arrive) {
                step.x = each.at("aim").at(0).get<int>();
                step.y = each.at("aim").at(1).get<int>();
                step.byClock = each.value("clock", false);
            }
            if (step.side < 0 || step.side > 1) {
                return std::nullopt;
            }
            record.steps.push_back(step);
        }
        const Json& end = object.at("end");
        record.end.winner = end.at("winner").get<int>();
        record.end.why = end.at("why").get<std::string>();
        record.end.shots = end.at("shots").get<std::array<int, 2>>();
        record.end.sent = end.at("sent").get<std::array<int, 2>>();
        if (record.end.winner < 0 || record.end.winner > 1) {
            return std::nullopt;
        }
        return record;
    } catch (const Json::exception&) {
        return std::nullopt;
    }
}

ReplayedMatch ReplayMatchRecord(const MatchRecord& record) {
    ReplayedMatch replayed;
    VersusReferee match(record.seed);
    for (const MatchStep& step : record.steps) {
        if (match.Over()) {
            replayed.refusal = "steps after the end of the match";
            return replayed;
        }
        if (step.arrive) {
            match.Arrive(step.side);
        } else {
            match.Shoot(step.side, step.x, step.y);
        }
    }
    MatchEnd& end = replayed.end;
    if (match.Over()) {
        end.winner = match.Winner();
        end.why = match.Cleared(end.winner) ? "cleared" : "buried";
    } else if (record.end.why == "left") {
        // Who stayed is known only to the server that saw the other go.
        end.winner = record.end.winner;
        end.why = "left";
    } else {
        replayed.refusal = "the steps end before the match does";
        return replayed;
    }
    for (int side = 0; side < 2; ++side) {
        end.shots[side] = match.Shots(side);
        end.sent[side] = match.Sent(side);
    }
    if (end.winner != record.end.winner || end.why != record.end.why ||
        end.shots != record.end.shots || end.sent != record.end.sent) {
        replayed.refusal = "the steps lead to another end than the one recorded";
    }
    return replayed;
}

std::string MatchLine(const MatchStart& start, const MatchEnd& end) {
    nlohmann::ordered_json line;
    line["online"] = start.code;
    line["seed"] = start.seed;
    line["a"] = start.players[0];
    line["b"] = start.players[1];
    line["winner"] = end.winner == 0 ? "a" : (end.winner == 1 ? "b" : "none");
    line["why"] = end.why;
    line["shots"] = {{"a", end.shots[0]}, {"b", end.shots[1]}};
    line["sent"] = {{"a", end.sent[0]}, {"b", end.sent[1]}};
    return line.dump();
}

} // namespace pelloria::online
