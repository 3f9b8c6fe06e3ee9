/*
 * Turns Versus messages into JSON text and back. Client messages are read strictly: the size is
 * checked first, then the text is parsed, then each type must have an allowed set of keys with
 * bounded values. Any failure comes back as a hostile reason, not as an exception. Server messages
 * are read with nlohmann::json's throwing accessors inside one try block, so a missing key or a
 * wrong type gives an empty ServerMessage. Writers leave several optional fields out at their
 * default, and the readers restore that default.
 */
#include "online/VersusProtocol.h"

#include "online/ResultTableJson.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <initializer_list>

namespace pelloria::online {

namespace {

using Json = nlohmann::json;

// Only the keys a message of this type has: anything more is a client trying
// what it may not (a board of its own, say).
bool OnlyKeys(const Json& object, std::initializer_list<std::string_view> keys) {
    // Only key names are checked here; an object with fewer keys passes, and the values are read
    // afterwards by TextOf and IntOf.
    for (const auto& [key, value] : object.items()) {
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
            return false;
        }
    }
    return true;
}

std::optional<std::string> TextOf(const Json& object, const char* key) {
    const auto it = object.find(key);
    // A missing key and a key holding another JSON type both give nothing, so callers need not
    // tell the two apart.
    if (it == object.end() || !it->is_string()) {
        return std::nullopt;
    }
    return it->get<std::string>();
}

std::optional<int> IntOf(const Json& object, const char* key, int lowest, int highest) {
    const auto it = object.find(key);
    // A float such as 1.0 is not an integer here and is refused.
    if (it == object.end() || !it->is_number_integer()) {
        return std::nullopt;
    }
    // The value is read as 64-bit and range-checked before narrowing, so a value outside int's
    // range is refused rather than wrapped.
    const auto value = it->get<std::int64_t>();
    if (value < lowest || value > highest) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

// A ClientMessage with neither hello nor shot; a non-empty hostile is what marks it as refused.
ClientMessage Hostile(std::string why) {
    ClientMessage message;
    message.hostile = std::move(why);
    return message;
}

ClientMessage ReadHello(const Json& object) {
    if (!OnlyKeys(object, {"type", "player", "match", "resume", "players"})) {
        return Hostile("a greeting with more than a name and a match");
    }
    Hello hello;
    // A resume token wins over everything else: player, match and players, if present, are not
    // read. Any token of 1 to 64 bytes passes here; nothing in this function checks that it names
    // a match.
    if (const auto resume = TextOf(object, "resume")) {
        if (resume->empty() || resume->size() > 64) {
            return Hostile("a token that is none of ours");
        }
        hello.resume = *resume;
        return {hello, std::nullopt, {}};
    }
    const auto player = TextOf(object, "player");
    const auto match = TextOf(object, "match");
    if (!player || !IsPlayerName(*player)) {
        return Hostile("no name a player may have");
    }
    if (!match || (*match != "new" && *match != "quick" && !IsMatchCode(*match))) {
        return Hostile("no match: new, quick or a code");
    }
    // A player count is accepted only with "new" and only from 2 to kMostVersusPlayers, so
    // {"match":"quick","players":3} is hostile. Without the key, hello.players stays 2.
    if (object.contains("players")) {
        const auto players = IntOf(object, "players", 2, kMostVersusPlayers);
        if (!players || *match != "new") {
            return Hostile("a match of no number of players it may have");
        }
        hello.players = *players;
    }
    hello.player = *player;
    hello.match = *match;
    return {hello, std::nullopt, {}};
}

ClientMessage ReadShot(const Json& object, int players) {
    if (!OnlyKeys(object, {"type", "side", "x", "y"})) {
        return Hostile("a shot with more than its side and aim");
    }
    // The side must exist in the sender's match: with 3 players, sides 0 to 2 pass and 3 is
    // hostile. Each aim coordinate must lie within ±10000.
    const auto side = IntOf(object, "side", 0, players - 1);
    const auto x = IntOf(object, "x", -10000, 10000);
    const auto y = IntOf(object, "y", -10000, 10000);
    if (!side || !x || !y) {
        return Hostile("a shot without a side and an aim");
    }
    return {std::nullopt, Shot{*side, *x, *y}, {}};
}

// Two pairs, "misses" and "random", travel as two-element arrays. StateOf reads them back by
// index, so the order within each pair must stay the same in both functions.
Json StateJson(const VersusSideState& state) {
    return {{"cells", state.cells},
            {"colours", state.colours},
            {"launcher", state.launcher},
            {"waiting", state.waiting},
            {"misses", {state.missesLeft, state.missesAllowed}},
            {"shots", state.shots},
            {"sent", state.sent},
            {"received", state.received},
            {"pending", state.pending},
            {"random", {state.ballRandom, state.rowRandom}}};
}

// Every key is required. A missing key or a wrong type throws from at() or get(), and
// ReadServerMessage catches it.
VersusSideState StateOf(const Json& object) {
    VersusSideState state;
    state.cells = object.at("cells").get<std::vector<int>>();
    state.colours = object.at("colours").get<std::vector<int>>();
    state.launcher = object.at("launcher").get<int>();
    state.waiting = object.at("waiting").get<int>();
    state.missesLeft = object.at("misses").at(0).get<int>();
    state.missesAllowed = object.at("misses").at(1).get<int>();
    state.shots = object.at("shots").get<int>();
    state.sent = object.at("sent").get<int>();
    state.received = object.at("received").get<int>();
    state.pending = object.at("pending").get<int>();
    state.ballRandom = object.at("random").at(0).get<std::uint32_t>();
    state.rowRandom = object.at("random").at(1).get<std::uint32_t>();
    return state;
}

// WriteEvent looks up a name by the SideEvent's value, and EventOf turns the position it finds
// back into a SideEvent. This order must therefore follow the enum: kShot, kArrive, kReady,
// kState.
constexpr std::array<std::string_view, 4> kEventNames = {"shot", "arrive", "ready", "state"};

BoardEvent EventOf(const Json& object) {
    BoardEvent event;
    const std::string kind = object.at("event").get<std::string>();
    const auto found = std::find(kEventNames.begin(), kEventNames.end(), kind);
    if (found == kEventNames.end()) {
        // ReadServerMessage catches this together with the JSON exceptions.
        throw std::invalid_argument("unknown event");
    }
    event.kind = static_cast<SideEvent>(found - kEventNames.begin());
    event.side = object.at("side").get<int>();
    event.state = StateOf(object.at("board"));
    event.ended = object.at("ended").get<bool>();
    if (event.kind == SideEvent::kShot) {
        event.x = object.at("aim").at(0).get<int>();
        event.y = object.at("aim").at(1).get<int>();
        event.shot.cell = object.at("cell").get<int>();
        event.shot.burst = object.at("burst").get<int>();
        event.shot.fallen = object.at("fallen").get<int>();
        event.shot.sent = object.at("sent").get<int>();
        event.shot.rows = object.at("rows").get<int>();
        event.shot.settleMs = object.at("settle").get<int>();
        // These keys are optional on the wire. WriteEvent writes "clock" only when it is true and
        // "to" only when it is 0 or more, so a missing key means false or -1.
        event.byClock = object.value("clock", false);
        event.shot.to = object.value("to", -1);
    }
    if (event.kind == SideEvent::kArrive) {
        // Each ball is a two-element array holding the cell and then the colour, as WriteEvent
        // writes it.
        for (const Json& ball : object.at("arrived")) {
            event.arrived.push_back({ball.at(0).get<int>(), ball.at(1).get<int>()});
        }
    }
    return event;
}

} // namespace

Json TableJson(const std::vector<ResultRow>& table) {
    Json rows = Json::array();
    for (const ResultRow& row : table) {
        rows.push_back({{"place", row.place},
                        {"side", row.side},
                        {"name", row.name},
                        {"shots", row.shots},
                        {"sent", row.sent},
                        {"received", row.received}});
    }
    return rows;
}

std::vector<ResultRow> TableOf(const Json& rows) {
    std::vector<ResultRow> table;
    // The brace list fills ResultRow by position, so it must follow the order in which VersusPlace
    // declares its members. TableJson writes the same fields by key.
    for (const Json& row : rows) {
        table.push_back({row.at("place").get<int>(), row.at("side").get<int>(),
                         row.at("name").get<std::string>(), row.at("shots").get<int>(),
                         row.at("sent").get<int>(), row.at("received").get<int>()});
    }
    return table;
}

bool IsPlayerName(std::string_view text) {
    // Length is counted in bytes: 32 bytes pass, so fewer multi-byte characters fit. Control bytes
    // below 0x20 and DEL are refused, so a name containing a newline fails.
    return !text.empty() && text.size() <= kLongestName &&
           std::all_of(text.begin(), text.end(), [](char c) {
               const auto byte = static_cast<unsigned char>(c);
               return byte >= 0x20 && byte != 0x7F; // UTF-8 beyond ASCII passes
           });
}

ClientMessage ReadClientMessage(std::string_view text, int players) {
    // The size is checked before parsing, so an oversized message is never parsed.
    if (text.size() > kLargestMessage) {
        return Hostile("a message too long");
    }
    // With exceptions turned off, malformed JSON gives a discarded value instead of throwing.
    const Json object = Json::parse(text, nullptr, false);
    if (object.is_discarded() || !object.is_object()) {
        return Hostile("no message");
    }
    const auto type = TextOf(object, "type");
    // A missing or non-string type is nullopt, which equals neither literal and so falls through
    // to the hostile reply.
    if (type == "hello") {
        return ReadHello(object);
    }
    if (type == "shot") {
        // The count is clamped so that any caller value still gives a usable side range: 0 becomes
        // 2, which allows sides 0 and 1.
        return ReadShot(object, std::clamp(players, 2, kMostVersusPlayers));
    }
    return Hostile("a message of no known type");
}

std::string WriteHello(const Hello& hello) {
    Json object = {{"type", "hello"}};
    // With a resume token only the token is written, as ReadHello ignores the other keys once it
    // finds one.
    if (!hello.resume.empty()) {
        object["resume"] = hello.resume;
    } else {
        object["player"] = hello.player;
        object["match"] = hello.match;
        // The default of 2 is left out, and ReadHello restores it when the key is missing. Any
        // other count is written whatever the match, and ReadHello accepts it only when the match
        // is "new".
        if (hello.players != 2) {
            object["players"] = hello.players;
        }
    }
    return object.dump();
}

std::string WriteShot(const Shot& shot) {
    return Json{{"type", "shot"}, {"side", shot.side}, {"x", shot.x}, {"y", shot.y}}.dump();
}

std::string WriteCode(const std::string& code) {
    return Json{{"type", "code"}, {"code", code}}.dump();
}

std::string WriteStart(const MatchStart& start) {
    return Json{{"type", "start"},     {"code", start.code},       {"seed", start.seed},
                {"side", start.side},  {"players", start.players}, {"token", start.token},
                {"speed", start.speed}}
        .dump();
}

std::string WriteEvent(const BoardEvent& event) {
    Json object = {{"type", "event"},
                   {"event", kEventNames[static_cast<std::size_t>(event.kind)]},
                   {"side", event.side},
                   {"board", StateJson(event.state)},
                   {"ended", event.ended}};
    if (event.kind == SideEvent::kShot) {
        object["aim"] = {event.x, event.y};
        object["cell"] = event.shot.cell;
        object["burst"] = event.shot.burst;
        object["fallen"] = event.shot.fallen;
        object["sent"] = event.shot.sent;
        object["rows"] = event.shot.rows;
        object["settle"] = event.shot.settleMs;
        if (event.byClock) {
            object["clock"] = true;
        }
        // A negative target means the shot has none, and the key is left out.
        if (event.shot.to >= 0) {
            object["to"] = event.shot.to;
        }
    }
    if (event.kind == SideEvent::kArrive) {
        Json balls = Json::array();
        for (const ArrivedBall& ball : event.arrived) {
            balls.push_back({ball.cell, ball.colour});
        }
        object["arrived"] = balls;
    }
    return object.dump();
}

std::string WriteAway(int side, bool away) {
    Json object = {{"type", away ? "away" : "back"}, {"side", side}};
    // Only an away message says how many seconds the player has before losing.
    if (away) {
        object["seconds"] = kAwaySeconds;
    }
    return object.dump();
}

std::string WriteRefused(const std::string& why) {
    return Json{{"type", "refused"}, {"why", why}}.dump();
}

std::string WriteError(const std::string& why) {
    return Json{{"type", "error"}, {"why", why}}.dump();
}

std::string WriteEnd(const MatchEnd& end) {
    Json object = {{"type", "end"},
                   {"winner", end.winner},
                   {"why", end.why},
                   {"shots", end.shots},
                   {"sent", end.sent}};
    // An empty recording or table is left out. ReadServerMessage then gives an empty string and
    // leaves the table empty.
    if (!end.recording.empty()) {
        object["recording"] = end.recording;
    }
    if (!end.table.empty()) {
        object["table"] = TableJson(end.table);
    }
    return object.dump();
}

std::string WriteRecord(const std::string& record) {
    return Json{{"type", "record"}, {"record", record}}.dump();
}

ServerMessage ReadServerMessage(std::string_view text) {
    ServerMessage message;
    // Every early return leaves type empty, which is how a caller recognises text that is no
    // server message.
    if (text.size() > kLargestServerMessage) {
        return message;
    }
    const Json object = Json::parse(text, nullptr, false);
    if (object.is_discarded() || !object.is_object()) {
        return message;
    }
    try {
        const std::string type = object.at("type").get<std::string>();
        if (type == "code") {
            message.text = object.at("code").get<std::string>();
        } else if (type == "record") {
            message.text = object.at("record").get<std::string>();
        } else if (type == "start") {
            MatchStart start;
            start.code = object.at("code").get<std::string>();
            start.seed = object.at("seed").get<std::uint32_t>();
            start.side = object.at("side").get<int>();
            start.players = object.at("players").get<std::vector<std::string>>();
            // A start must list 2 to kMostVersusPlayers players; otherwise the whole message is
            // dropped, not just the start.
            if (start.players.size() < 2 || start.players.size() > kMostVersusPlayers) {
                return ServerMessage{};
            }
            start.token = object.at("token").get<std::string>();
            // A speed out of range is clamped rather than refused: 0 becomes 1, and 500 becomes
            // kFastestSpeed.
            start.speed = std::clamp(object.at("speed").get<int>(), 1, kFastestSpeed);
            message.start = start;
        } else if (type == "event") {
            message.event = EventOf(object);
        } else if (type == "away" || type == "back") {
            message.side = object.at("side").get<int>();
        } else if (type == "refused" || type == "error") {
            message.text = object.at("why").get<std::string>();
        } else if (type == "end") {
            MatchEnd end;
            end.winner = object.at("winner").get<int>();
            end.why = object.at("why").get<std::string>();
            end.shots = object.at("shots").get<std::vector<int>>();
            end.sent = object.at("sent").get<std::vector<int>>();
            end.recording = object.value("recording", std::string());
            if (object.contains("table")) {
                end.table = TableOf(object.at("table"));
            }
            // An end needs per-side counts for 2 to kMostVersusPlayers sides, with sent as long as
            // shots. A table, if present, is not checked against these counts.
            if (end.shots.size() < 2 || end.shots.size() > kMostVersusPlayers ||
                end.sent.size() != end.shots.size()) {
                return ServerMessage{};
            }
            message.end = end;
        } else {
            // An unknown type returns before type is set, so it reads as no message.
            return message;
        }
        // type is set only after every field of the message has been read without error.
        message.type = type;
    } catch (const Json::exception&) {
        return ServerMessage{};
    } catch (const std::invalid_argument&) {
        return ServerMessage{};
    }
    return message;
}

} // namespace pelloria::online
