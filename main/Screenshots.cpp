// pelloria-shots PACK OUTDIR: the software centre's pictures, taken from the
// game itself. It plays on the headless runner's virtual clock in a scratch
// save folder, so the pack and the player's files stay as they were, and
// writes game.png, options.png and top10.png at 800 x 600.

#include "engine/DebugLog.h"
#include "main/VirtualRun.h"
#include "screens/ResultLinks.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace pelloria;
namespace fs = std::filesystem;

constexpr int kShotMode = 0, kShotLevel = 1;
constexpr int kShotLevelCategory = kShotLevel * 10 + kShotMode + 1;
constexpr int kIntroMs = 9000;

// Shots that burst a few groups of the first Novice board.
constexpr int kShots[][2] = {{161, 211}, {318, 93}, {229, 294}, {349, 181}, {73, 215}};

// A few rows of the default players, so the table shows names, photos and values.
void FillTopTen(ProfileStore& store) {
    const char* const players[][2] = {{"MOTHER", "MUM"},     {"GRANDAD", "GRANDAD"},
                                      {"DAUGHTER", "LILLY"}, {"FATHER", "DAD"},
                                      {"SON", "TOM"},        {"MOTHER", "MUM"}};
    int value = 41280;
    for (const auto& [profile, typed] : players) {
        store.scores.AddScoreLine(
            ScoreLine("12-12-126", ScorePlayerField(profile, typed), kShotLevelCategory, value));
        value -= 4730;
    }
}

bool TakeShots(GameApp& app, const fs::path& out) {
    VirtualRun run(app);
    if (!app.Create()) {
        return false;
    }
    run.Pass(kIntroMs);
    for (const auto& [x, y] : kShots) {
        run.Shoot(x, y);
    }
    run.Pass(3000);
    bool taken = run.Take(out / "game.png");
    app.Screen()->dialogs.options();
    run.Pass(1500);
    taken = taken && run.Take(out / "options.png");
    run.Front()->Close(0);
    run.Pass(1500);
    FillTopTen(app.Store());
    app.Screen()->dialogs.top10();
    run.Pass(2500);
    taken = taken && run.Take(out / "top10.png");
    app.Window().OnDestroy();
    return taken;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: pelloria-shots PACK OUTDIR\n", stderr);
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The pictures are the game's own words, in English.
    setenv("LANGUAGE", "en", 1);
    const fs::path out = fs::absolute(argv[2]);
    std::error_code error;
    fs::create_directories(out, error);
    fs::current_path(argv[1], error);
    if (error) {
        std::fprintf(stderr, "pelloria-shots: cannot enter %s\n", argv[1]);
        return 2;
    }
    const ScratchSaves saves(out / ".save");
    DebugLog::PlaceReport(saves.Folder() / "Report.html");
    RunOptions options;
    options.headless = true;
    options.mode = kShotMode;
    options.level = kShotLevel;
    options.player = "MOTHER";
    GameApp app(options, saves.Folder());
    app.scripted = true;
    if (!TakeShots(app, out)) {
        std::fprintf(stderr, "pelloria-shots: the pictures could not be taken into %s\n",
                     out.c_str());
        return 1;
    }
    return 0;
}
