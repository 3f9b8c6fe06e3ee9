#pragma once

#include "platform/HttpPost.h"

#include <filesystem>
#include <future>
#include <optional>
#include <string>

// Sends a finished game's recording to the result server, which replays it
// and ranks what the rules make of it. The sending runs on a thread of its
// own; a recording the server could not be reached for waits in a folder
// and goes with the next one sent.

namespace pelloria {

struct SendOutcome {
    enum class Kind { kRanked, kOffline, kRefused, kUnreachable };
    Kind kind = Kind::kUnreachable;
    long score = 0;
    int rank = 0;
    std::string reason; // the server's, when refused; the client's, when unreachable
    std::string page;   // the address of the result's page, when ranked
};

// The player's last recording of the mode recorded as `recordName`, when the
// server can check it as a game of `mode` and `level`: seeded, and played
// without the aim guide. A Puzzle game must be of the level whose table is
// `puzzleCategory` (PuzzleCategory), whatever skill level it was played at.
std::optional<std::filesystem::path> CheckableLastGame(const std::filesystem::path& gameFolder,
                                                       const std::string& recordName,
                                                       const std::string& player, int mode,
                                                       int level, int puzzleCategory = 0);

// What the server's answer says, for the server at `server`.
SendOutcome ReadSendAnswer(const HttpPostAnswer& answer, const std::string& server);

class RecordingSender {
public:
    // `keptFolder` holds the recordings waiting to be sent.
    RecordingSender(std::string server, std::filesystem::path keptFolder);
    ~RecordingSender();
    RecordingSender(const RecordingSender&) = delete;
    RecordingSender& operator=(const RecordingSender&) = delete;

    // Starts sending the recording at `file` under `name`, the waiting ones
    // first; false when the file cannot be read or a sending is under way.
    bool Start(const std::filesystem::path& file, const std::string& name);
    bool Busy() const { return pending_.valid(); }
    // The outcome once, when the sending has ended.
    std::optional<SendOutcome> Poll();

private:
    std::string server_;
    std::filesystem::path kept_;
    std::future<SendOutcome> pending_;
};

} // namespace pelloria
