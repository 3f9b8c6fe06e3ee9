// Writes a few valid inputs for each fuzzer to start from, so that the
// fuzzers reach past the format checks quickly: seeds/<fuzzer>/...

#include "engine/ClpFile.h"
#include "game/RecordingFormat.h"
#include "game/SavedGameState.h"
#include "game/VersusSavedState.h"
#include "persist/ConfigTree.h"
#include "persist/EncryptedFile.h"
#include "platform/BmpCodec.h"
#include "platform/JpegCodec.h"
#include "submission/ResultSubmission.h"

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& path, const void* data, std::size_t size) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void Write(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    Write(path, bytes.data(), bytes.size());
}

void Write(const fs::path& path, const std::string& text) { Write(path, text.data(), text.size()); }

pelloria::RgbImage Pattern(int width, int height) {
    pelloria::RgbImage image{width, height, {}};
    for (int i = 0; i < width * height; ++i) {
        image.pixels.insert(image.pixels.end(), {static_cast<std::uint8_t>(i * 7),
                                                 static_cast<std::uint8_t>(i * 13), 200});
    }
    return image;
}

} // namespace

int main(int argc, char** argv) {
    const fs::path root = argc > 1 ? argv[1] : "seeds";
    using namespace pelloria;

    ClpFile clip;
    ClpImage raw{4, 4, kClpRaw, Pattern(4, 4), std::vector<std::uint8_t>(16, 40)};
    ClpImage jpeg{8, 8, kClpJpeg, Pattern(8, 8), {}};
    clip.images = {raw, jpeg};
    clip.sequences = {{{0, 0, 0, 0xFFFFFFFF, 0, 0, 0}, {1, 1, 1, 0, 5, 1, 2}},
                      {{0, 0, 1, 0, 3, 0, 0}}};
    Write(root / "clip_load" / "two-sequences.clp", WriteClp(clip));
    clip.sequences.clear();
    Write(root / "clip_load" / "no-sequences.clp", WriteClp(clip, false));
    // Frame offsets at the ends of the int range.
    clip.sequences = {
        {{INT32_MIN, INT32_MAX, 0, 0, 0, 0, 0}, {INT32_MAX, INT32_MIN, 1, 0, 0, 0, 0}}};
    Write(root / "clip_load" / "far-offsets.clp", WriteClp(clip));

    Write(root / "picture_files" / "pattern.bmp", EncodeBmp24(Pattern(5, 3)));
    Write(root / "picture_files" / "pattern.jpg", EncodeJpeg(Pattern(16, 16), 80));

    ConfigTree tree;
    tree.SetString("Game.CurrentPlayerName", "ANNA");
    tree.SetInt("Game.CurrentPlayerNumber", 2);
    tree.SetString("Game.CurrentPlayerName0", "ANNA");
    tree.SetString("Game.CurrentPlayerName01", "BOB");
    tree.SetString("Game.Scores.Table", "1-1-126\tANNA\t12\t500\n");
    tree.SetIntArray("Game.CurrGame.Skins", {1, 2, 3});
    tree.SetInt("Game.Options.FastSpeed", 12);
    const std::string text = tree.Serialize();
    Write(root / "config_parse" / "players.txt", text);
    Write(root / "player_database" / "players.txt", text);
    Write(root / "encrypted_file" / "players.dat", EncodeEncrypted(text, kOptionsKey));
    Write(root / "board_driver" / "commands.txt",
          std::string("new\nplan 288 100\nshoot 100 300 2\npush 2\neval 200 200 1\nfindshot 3\n"
                      "end\nprint\nmode 3\nnew\n"));

    // Recordings: one byte choosing the playback order, then the file.
    std::vector<std::uint8_t> recording = {0x36};
    AppendHeader(recording, {2, kArcade});
    for (std::uint16_t colour : {1, 4, 2, 5}) {
        AppendColour(recording, colour);
    }
    AppendClick(recording, {300, 200});
    AppendTimed(recording, {kRowsEventX, 2, 0, 4});
    Write(root / "replay_reader" / "arcade.dat", recording);

    // Saved games: one byte for the skill level, then the options tree.
    SavedGameState state;
    state.maxLeft = 4;
    state.left = 3;
    state.score = 1530;
    state.colourCount = 5;
    state.levelNumber = 2;
    state.colourIds = {0, 1, 5, 3, 4};
    state.launcherSlot = 1;
    state.waitingSlot = 3;
    state.field.assign(272, -1);
    for (int cell = 0; cell < 60; ++cell) {
        state.field[cell] = cell % 7 == 6 ? 6 : cell % 5;
    }
    ConfigTree saved;
    WriteSavedGameState(saved, "GameOrig", state);
    WriteSavedGameState(saved, "GameTime", state);
    Write(root / "saved_game_state" / "marathon.txt", "\x02" + saved.Serialize());

    // An interrupted Versus match, in the named keys and in the older
    // positional ones.
    VersusSavedState match;
    match.computer.cells = state.field;
    match.computer.colours = {0, 1, 3};
    match.computer.launcher = 1;
    match.computer.waiting = 3;
    match.computer.missesLeft = match.computer.missesAllowed = 4;
    match.computer.shots = 12;
    match.pendingForPlayer = 2;
    match.computerClock = 800;
    match.playerShots = 11;
    ConfigTree versus;
    WriteVersusSavedState(versus, "GameVersus", match);
    Write(root / "versus_saved_state" / "named.txt", versus.Serialize());
    ConfigTree positional;
    positional.SetIntArray("GameVersus.Computer.Field", {state.field.begin(), state.field.end()});
    positional.SetIntArray("GameVersus.Computer.Colours", {0, 1, 3});
    positional.SetIntArray("GameVersus.Computer.Counts", {1, 3, 4, 4, 12, 0, 0, 0, 2, 0, 0, 800});
    positional.SetIntArray("GameVersus.Computer.Random", {7, 8, 9, 10});
    Write(root / "versus_saved_state" / "positional.txt", positional.Serialize());

    // Result submissions: a line for the game's scramble, and digits as sent.
    const std::string line = SubmissionLine(9999, 2, "ANNA");
    Write(root / "result_submission" / "line.txt", "\x01" + line);
    Write(root / "result_submission" / "digits.txt", std::string(1, 0) + ScrambleSubmission(line));

    // Requests to the result server as clients and proxies send them.
    Write(root / "result_requests" / "submit.txt",
          "GET " + SubmissionUrl("/", ScrambleSubmission(line)) +
              " HTTP/1.1\r\nHost: results\r\nX-Forwarded-For: 10.0.0.1\r\n"
              "X-Forwarded-For: 10.0.0.2, 10.0.0.3\r\nAccept-Encoding: gzip\r\n\r\n");
    Write(root / "result_requests" / "range.txt",
          std::string("GET /top?category=3 HTTP/1.1\r\nRange: bytes=1-1000000\r\n"
                      "Connection: keep-alive\r\n\r\n"));
    Write(root / "result_requests" / "all.txt",
          std::string("GET /api/top?category=16&x=%41+b HTTP/1.0\r\nContent-Length: 0\r\n\r\n"));
    // Click scripts: every kind of step, with a comment and a byte-order mark.
    Write(root / "click_script" / "steps.clicks",
          "\xEF\xBB\xBF# aim\n300 200\nrclick 5 6\r\nwait 1500\nkey Escape\n\n");
    // A level pack of two levels, one of each ball rule.
    Write(root / "level_pack" / "two.levels",
          "pelloria-levels 1\npack Seeds\n\nlevel One\nshots 5\nballs list r\n"
          "|r r . . . . . . . . . . . . . . .\nsolution 20,300\nend\n\n"
          "level Two\nshots 9\nballs random 7\ndifficulty 0.250\n"
          "|r y r y . . . . . . . . . . . . .\n| y r y . . . . . . . . . . . . . .\n"
          "solution 40,300 60,300 300,100\nend\n");
    // Versus clients, one message a line, the lines going to three clients in turn: two meet in
    // the quick match and shoot, the third greets by a code no match has.
    Write(root / "versus_messages" / "quick.txt",
          std::string(R"({"type":"hello","player":"Anna","match":"quick"})"
                      "\n"
                      R"({"type":"hello","player":"Bob","match":"quick"})"
                      "\n"
                      R"({"type":"hello","player":"Cleo","match":"ABCDE"})"
                      "\n"
                      R"({"type":"shot","side":0,"x":300,"y":120})"
                      "\n"
                      R"({"type":"shot","side":1,"x":40,"y":200})"
                      "\n"
                      R"({"type":"hello","resume":"0123456789abcdef"})"
                      "\n"));
    return 0;
}
