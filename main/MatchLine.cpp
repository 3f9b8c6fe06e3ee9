/*
 * Reports the end of an online match. TellMatchLine prints the line online::MatchLine makes, and
 * the recording's name when the end carries one, then appends the line to the statistics file.
 * KeepMatchRecord works separately: it turns away a record that RecordOfTheMatch rejects, names
 * the file from the UTC time, the player and the match code, and writes it with
 * WriteFileAtomically.
 */
#include "main/MatchLine.h"

#include "online/MatchRecord.h"
#include "persist/Players.h"
#include "platform/AtomicFile.h"
#include "platform/Translate.h"

#include <cstdio>
#include <ctime>
#include <fstream>

namespace pelloria {

bool TellMatchLine(const online::MatchStart& start, const online::MatchEnd& end,
                   const std::filesystem::path& statdump) {
    const std::string line = online::MatchLine(start, end);
    std::printf("%s\n", line.c_str());
    if (!end.recording.empty()) {
        std::printf("recording %s\n", end.recording.c_str());
    }
    // Flushed before the file is touched, so the line has left the process even when the append
    // below fails.
    std::fflush(stdout);
    if (statdump.empty()) {
        return true;
    }
    // Append mode keeps the lines already in the file and creates the file when it is missing.
    std::ofstream dump(statdump, std::ios::app);
    dump << line << '\n' << std::flush;
    // One check covers both a file that did not open and a write that failed, since writing to an
    // unopened stream sets its fail state.
    if (!dump) {
        std::fprintf(
            stderr, "pelloria: %s\n",
            Format(Tr("--statdump: cannot write '%s'"), statdump.string().c_str()).c_str());
        return false;
    }
    return true;
}

namespace {

// Whether `text` is the record of the match that `start` began and `end` ended, as far as a
// client can tell: its code, seed and players, and its steps replayed to the same end.
bool RecordOfTheMatch(const online::MatchStart& start, const online::MatchEnd& end,
                      const std::string& text) {
    const auto record = online::ReadMatchRecord(text);
    // The cheap comparisons come first, so a record of another match is turned away without being
    // replayed.
    if (!record || record->code != start.code || record->seed != start.seed ||
        record->players != start.players) {
        return false;
    }
    const online::ReplayedMatch replayed = online::ReplayMatchRecord(*record);
    // The replay must be accepted and must agree with the server's end on winner, reason, shots
    // and sent; any one difference refuses the record.
    return replayed.refusal.empty() && replayed.end.winner == end.winner &&
           replayed.end.why == end.why && replayed.end.shots == end.shots &&
           replayed.end.sent == end.sent;
}

std::string RecordFileName(const std::string& player, const std::string& code) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    // UTC, so the stamp does not depend on the machine's time zone.
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    std::string name = "VersusOnline_";
    // A name that fails IsSafePlayerName is left out together with its underscore, giving
    // VersusOnline_STAMP_CODE.json.
    if (IsSafePlayerName(player)) {
        name += player + "_";
    }
    // The code is the server's: only its letters and digits go into the name.
    std::string letters;
    for (const char c : code) {
        // Only capital letters and digits pass: a code "ab-7Q" gives "7Q".
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            letters += c;
        }
    }
    return name + stamp + "_" + letters + ".json";
}

} // namespace

std::optional<std::filesystem::path> KeepMatchRecord(const std::filesystem::path& saveFolder,
                                                     const std::string& player,
                                                     const online::MatchStart& start,
                                                     const online::MatchEnd& end,
                                                     const std::string& record) {
    if (record.empty()) {
        std::fprintf(stderr, "pelloria: %s\n", Tr("the server sent no record of the match"));
        return std::nullopt;
    }
    if (!RecordOfTheMatch(start, end, record)) {
        std::fprintf(stderr, "pelloria: %s\n",
                     Tr("the record the server sent is not that of the match; it is not kept"));
        return std::nullopt;
    }
    std::error_code error;
    // The error_code overload keeps a failure from throwing; the error is checked together with
    // the write below.
    std::filesystem::create_directories(saveFolder, error);
    const std::filesystem::path file = saveFolder / RecordFileName(player, start.code);
    // As the server's page of the record gives it, a line of text.
    if (error || !WriteFileAtomically(file, record + "\n")) {
        std::fprintf(
            stderr, "pelloria: %s\n",
            Format(Tr("cannot keep the match's record in '%s'"), file.string().c_str()).c_str());
        return std::nullopt;
    }
    std::printf("kept %s\n", file.string().c_str());
    std::fflush(stdout);
    return file;
}

} // namespace pelloria
