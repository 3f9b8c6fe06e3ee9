// Any bytes as a recording: played back record by record (Versus events
// among them) in the order the first bytes choose, it must end cleanly, never yield a rows event
// outside the board, and never read on after it has ended. The same bytes as a current-game file:
// finishing the game copies them to the replay only when they are the resumed game's recording,
// and otherwise keeps them aside whole and keeps the old replay.

#include "game/ReplayRecorder.h"

#include "field/FieldGeometry.h"
#include "persist/GameMode.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

void PlayBack(const Bytes& file, std::uint8_t script) {
    auto reader = pelloria::ReplayReader::FromBytes(file);
    if (!reader) {
        pelloria::RecordingHeader header;
        if (pelloria::DecodeHeader(file.data(), file.size(), header)) {
            std::abort();
        }
        return;
    }
    for (int step = 0;; ++step) {
        const std::size_t before = reader->Position();
        bool read = false;
        std::uint16_t colour = 0;
        pelloria::ClickRecord click;
        pelloria::TimedRecord timed;
        switch ((script >> (step % 4 * 2)) & 3) {
        case 0: read = reader->ReadColour(colour); break;
        case 1: {
            // A Versus event is taken only where one is; else a colour is read.
            pelloria::VersusEvent event;
            read = reader->TakeVersusEvent(event);
            if (!read) {
                if (reader->Position() != before) {
                    std::abort();
                }
                read = reader->ReadColour(colour);
            }
            break;
        }
        case 2: read = reader->ReadClick(click); break;
        case 3:
            read = reader->ReadTimed(timed);
            if (read && timed.IsRowsEvent() && (timed.y < 0 || timed.y > pelloria::kRows)) {
                std::abort();
            }
            break;
        }
        if (read ? reader->Position() <= before || reader->Position() > file.size()
                 : reader->Position() != before || !reader->Ended()) {
            std::abort();
        }
        if (!read) {
            break;
        }
    }
    std::uint16_t after = 0;
    if (reader->ReadColour(after)) {
        std::abort();
    }
}

Bytes Raw(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A replay the game offers: a playable header of a "GameOrig" mode, not zeros all through.
bool Offered(const Bytes& file, const pelloria::RecordingHeader& header) {
    const auto body = file.begin() + static_cast<std::ptrdiff_t>(header.Size());
    const bool zeros = static_cast<std::size_t>(file.end() - body) >
                           pelloria::ReplayRecorder::kMostLeadingColours &&
                       std::all_of(body, file.end(), [](std::uint8_t byte) { return byte == 0; });
    return pelloria::RecordNameForMode(header.mode) == "GameOrig" && !zeros;
}

// The game resumed is the file's own when it is playable, or (when the size
// says so) another level of it; for any other file, a Strategy game. A file
// that is not the game's recording is kept aside whole and a new recording
// begins, which never becomes a replay: the game always records, and the
// replay is renewed only from a recording continued to its end.
void FinishOver(const Bytes& file) {
    static const fs::path folder =
        fs::temp_directory_path() / ("pelloria-fuzz-replay-" + std::to_string(::getpid()));
    fs::create_directories(folder / "save");
    pelloria::ReplayRecorder recorder(folder);
    recorder.SetFiles("GameOrig", "FUZZ");
    const Bytes old = {1, 0, 0, 0, 0, 0, 0, 0, 3, 0};
    std::ofstream(recorder.ReplayPath(), std::ios::binary)
        .write(reinterpret_cast<const char*>(old.data()), static_cast<std::streamsize>(old.size()));
    std::ofstream(recorder.CurrentGamePath(), std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
    pelloria::RecordingHeader header;
    const bool playable =
        pelloria::DecodeHeader(file.data(), file.size(), header) && header.Valid();
    pelloria::RecordingHeader game{0, pelloria::kStrategy};
    if (playable) {
        game = header;
        if (file.size() % 16 == 8) {
            game.level = (header.level + 1) % pelloria::kSkillLevels;
        }
    }
    const bool continued = playable && game.SameGame(header);
    recorder.ContinueRecording(game.level, game.mode);
    if (!recorder.IsRecording() || recorder.KeptAside().empty() == !continued) {
        std::abort();
    }
    if (!continued) {
        if (Raw(recorder.KeptAside()) != file) {
            std::abort();
        }
        fs::remove(recorder.KeptAside());
    }
    recorder.FinishRecording();
    if (Raw(recorder.ReplayPath()) != (continued ? file : old)) {
        std::abort();
    }
    // The old replay is a Strategy game.
    if (recorder.ReplayInfo().has_value() != (continued ? Offered(file, header) : true)) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const Bytes file(data + 1, data + size);
    PlayBack(file, data[0]);
    // The file round syncs to disk, which is slow: one input in eight.
    if (size % 8 == 0) {
        FinishOver(file);
    }
    return 0;
}
