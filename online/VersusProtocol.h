#pragma once

#include "game/VersusPlace.h"
#include "game/VersusReferee.h"
#include "game/VersusState.h"
#include "online/MatchCode.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The messages of an online Versus match, as both the server and the clients
// read and write them: one JSON object per WebSocket text message. The server
// holds the rules; a client only ever says who it is and where it aims.

namespace pelloria::online {

// Longer messages are refused unread: the largest the server sends (a board
// with its state) stays far below.
inline constexpr std::size_t kLargestMessage = 16 * 1024;
// What a client reads may be longer: the match's record, which comes with its end.
inline constexpr std::size_t kLargestServerMessage = 4 * 1024 * 1024;
inline constexpr std::size_t kLongestName = 32;
// A player away longer than this loses the match.
inline constexpr int kAwaySeconds = 10;
// A loaded ball not shot within this is shot for its player, so that a silent
// client cannot hold a match up. Counted in real seconds whatever the pace, as
// the time away is.
inline constexpr int kTurnSeconds = 15;
// The most a server may speed its matches up.
inline constexpr int kFastestSpeed = 100;

// Client to server.
struct Hello {
    std::string player;
    std::string match;  // "new", "quick" or a code; empty when resuming
    std::string resume; // the token of a match left for a moment
    // With "new": how many play (2 to kMostVersusPlayers); the match starts once all are in.
    int players = 2;
};
struct Shot {
    int side = 0;
    int x = 0;
    int y = 0;
};

// What the client sent, once read: one of the above, or why it is no message
// of ours (the connection is closed then).
struct ClientMessage {
    std::optional<Hello> hello;
    std::optional<Shot> shot;
    std::string hostile;
};
// `players` is how many play the sender's match: a shot for a side beyond is hostile.
ClientMessage ReadClientMessage(std::string_view text, int players = 2);
std::string WriteHello(const Hello& hello);
std::string WriteShot(const Shot& shot);

// Server to client.
enum class SideEvent { kShot, kArrive, kReady, kState };

struct BoardEvent {
    SideEvent kind = SideEvent::kState;
    int side = 0;
    // kShot: the aim and what the shot did; settleMs is how long it shows.
    int x = 0;
    int y = 0;
    RefereeShot shot;
    std::vector<ArrivedBall> arrived; // kArrive
    VersusSideState state;            // the side after the event
    bool ended = false;               // the side's board has ended
    bool byClock = false;             // kShot: the server shot, the player's time being up
};

struct MatchStart {
    std::string code;
    std::uint32_t seed = 0;
    int side = 0;
    std::vector<std::string> players; // by side
    std::string token;
    // How many times faster than the game's own pace the server plays (trials and
    // benchmarks); the clients think as much faster.
    int speed = 1;
};

using ResultRow = VersusPlace;

struct MatchEnd {
    int winner = -1;
    std::string why;                              // "cleared", "buried" or "left"
    std::vector<int> shots = std::vector<int>(2); // by side
    std::vector<int> sent = std::vector<int>(2);
    // Where the server's record of the match can be fetched: a path on its HTTP side.
    std::string recording;
    // Matches of more than two: every player by place. Two players have only the winner.
    std::vector<ResultRow> table = {};
};

std::string WriteCode(const std::string& code);
std::string WriteStart(const MatchStart& start);
std::string WriteEvent(const BoardEvent& event);
std::string WriteAway(int side, bool away);
std::string WriteRefused(const std::string& why);
std::string WriteError(const std::string& why);
std::string WriteEnd(const MatchEnd& end);
// The match's record as the server keeps it (MatchRecord's text), just before the end: every
// player keeps the same.
std::string WriteRecord(const std::string& record);

// What the server sent, once read; `type` is empty for text that is no
// message of the server's.
struct ServerMessage {
    // "code", "start", "event", "away", "back", "refused", "error", "record", "end"
    std::string type;
    std::string text; // the code, why, or the match's record
    int side = 0;     // away, back
    std::optional<MatchStart> start;
    std::optional<BoardEvent> event;
    std::optional<MatchEnd> end;
};
ServerMessage ReadServerMessage(std::string_view text);

// A player's name as it may be shown: printable, 1 to kLongestName bytes.
bool IsPlayerName(std::string_view text);

} // namespace pelloria::online
