/*
 * Sends a recording to the result server on a worker thread and turns the server's JSON answer
 * into a SendOutcome. Start reads the file. The thread then retries the recordings waiting in the
 * kept folder and posts the new one. When the outcome is still kUnreachable, it writes the new
 * recording into that folder under a name that carries its escaped send name. Poll hands the
 * outcome over once; until then Busy is true and Start refuses. CheckableLastGame returns the
 * player's last replay only when its header fits the mode and table and the game was seeded,
 * played without the guide and not a daily practice.
 */
#include "game/RecordingSender.h"

#include "game/PuzzleProgress.h"
#include "game/ReplayRecorder.h"
#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <ctime>
#include <system_error>
#include <vector>

namespace pelloria {

namespace fs = std::filesystem;

namespace {

constexpr std::chrono::seconds kTimeout{20};
// 4u << 20 is 4194304 bytes; a new recording above this makes Start return false, and a kept one
// above it is skipped and stays in the folder.
constexpr std::uintmax_t kLargestRecording = 4u << 20;
constexpr const char* kKeptSuffix = ".rec";

// `escapedName` must already be escaped as a query value; it is appended as it stands.
std::string Address(const std::string& server, const std::string& escapedName) {
    return server + "/api/recordings?name=" + escapedName;
}

// A kept recording's file name holds the name it is sent under, escaped, and when it was kept.
fs::path KeptName(const std::string& escapedName) {
    return escapedName + "-" + std::to_string(std::time(nullptr)) + kKeptSuffix;
}

// Takes the stem up to its last dash, which strips the time KeptName added: "bob-123.rec" gives
// "bob". A stem without a dash gives an empty name. The result is still escaped and goes to
// Address unchanged.
std::string NameOfKept(const fs::path& file) {
    const std::string stem = file.stem().string();
    const auto dash = stem.rfind('-');
    return dash == std::string::npos ? std::string() : stem.substr(0, dash);
}

// Sends what waits in `kept`; each one the server answered (ranked or not) is done with.
void SendKept(const std::string& server, const fs::path& kept) {
    std::error_code error;
    // With the error_code overload, a missing or unreadable folder yields no entries, so there is
    // nothing to send.
    for (const auto& entry : fs::directory_iterator(kept, error)) {
        if (entry.path().extension() != kKeptSuffix) {
            continue;
        }
        std::vector<std::uint8_t> bytes;
        // An unreadable or too large file stays in the folder and is tried again on each later
        // send.
        if (ReadFileBytes(entry.path(), bytes, kLargestRecording) != FileRead::kOk) {
            continue;
        }
        if (!HttpPost(Address(server, NameOfKept(entry.path())), bytes, kTimeout).reached) {
            return; // still away: the rest wait too
        }
        // Removal follows any answer, whatever its status, since only not reaching the server
        // keeps a recording.
        fs::remove(entry.path(), error);
    }
}

} // namespace

SendOutcome ReadSendAnswer(const HttpPostAnswer& answer, const std::string& server) {
    SendOutcome outcome;
    if (!answer.reached) {
        outcome.reason = answer.error;
        return outcome;
    }
    // Parsing without exceptions turns a body that is not JSON into a discarded value, which is
    // not an object.
    const nlohmann::json json = nlohmann::json::parse(answer.body, nullptr, false);
    if (!json.is_object()) {
        outcome.reason =
            "the server's answer could not be read (HTTP " + std::to_string(answer.status) + ")";
        return outcome;
    }
    if (answer.status == 200 && json.value("checked", false)) {
        outcome.kind =
            json.value("offline", false) ? SendOutcome::Kind::kOffline : SendOutcome::Kind::kRanked;
        outcome.score = json.value("score", 0L);
        outcome.rank = json.value("rank", 0);
        const std::string page = json.value("page", "");
        // Only a page of the server itself is opened.
        if (!page.empty() && page.front() == '/') {
            outcome.page = server + page;
        }
        return outcome;
    }
    // Other statuses, 429 and 5xx among them, and a 200 without "checked" leave the kind
    // kUnreachable, so Start keeps such a recording for the next send.
    if (answer.status >= 400 && answer.status < 500 && answer.status != 429) {
        outcome.kind = SendOutcome::Kind::kRefused;
    }
    outcome.reason = json.value("error", "HTTP " + std::to_string(answer.status));
    return outcome;
}

RecordingSender::RecordingSender(std::string server, fs::path keptFolder)
    : server_(std::move(server)), kept_(std::move(keptFolder)) {}

RecordingSender::~RecordingSender() {
    if (pending_.valid()) {
        pending_.wait(); // its timeout bounds this
    }
}

bool RecordingSender::Start(const fs::path& file, const std::string& name) {
    std::vector<std::uint8_t> bytes;
    if (Busy() || ReadFileBytes(file, bytes, kLargestRecording) != FileRead::kOk) {
        return false;
    }
    // The lambda copies the server, folder, bytes and name, so the thread touches no member of
    // this object.
    pending_ = std::async(
        std::launch::async, [server = server_, kept = kept_, bytes = std::move(bytes), name] {
            SendKept(server, kept);
            const std::string escaped = EscapeQueryValue(name);
            SendOutcome outcome =
                ReadSendAnswer(HttpPost(Address(server, escaped), bytes, kTimeout), server);
            if (outcome.kind == SendOutcome::Kind::kUnreachable) {
                // Kept whole, to go with the next recording sent.
                std::error_code error;
                fs::create_directories(kept, error);
                WriteFileAtomically(kept / KeptName(escaped),
                                    {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
            }
            return outcome;
        });
    return true;
}

std::optional<SendOutcome> RecordingSender::Poll() {
    if (!pending_.valid() ||
        pending_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        return std::nullopt;
    }
    // get empties the future, so Busy turns false and a second Poll returns nothing.
    return pending_.get();
}

std::optional<fs::path> CheckableLastGame(const fs::path& gameFolder, const std::string& recordName,
                                          const std::string& player, int mode, int level,
                                          int puzzleCategory) {
    ReplayRecorder recorder(gameFolder);
    recorder.SetFiles(recordName, player);
    const auto header = recorder.ReplayInfo();
    if (!header || header->mode != mode) {
        return std::nullopt;
    }
    // The skill level plays no part in a puzzle level, whose table is the level's own.
    const bool sameTable = header->puzzle ? PuzzleCategory(header->puzzle->pack,
                                                           header->puzzle->level) == puzzleCategory
                                          : header->level == level;
    if (!sameTable || !header->Seeded() || header->guideUsed ||
        header->seed.origin == SeedOrigin::kDailyPractice) {
        return std::nullopt;
    }
    return recorder.ReplayPath();
}

} // namespace pelloria
