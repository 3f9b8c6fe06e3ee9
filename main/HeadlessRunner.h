#pragma once

#include "main/ClickScript.h"
#include "main/StatDump.h"

#include <cstdint>
#include <filesystem>
#include <optional>

namespace pelloria {

class GameApp;
class GameScreen;
struct GameReport;

// Runs the game on a virtual clock: every frame gets exactly its frame
// interval and nothing sleeps. It feeds a click script to the game screen, and
// to a dialog the script opens over it (each click at the first frame at which
// the game would shoot it), clicks
// the end-of-game celebration away, confirms the result and closes as on
// Escape; it writes a statistics line whenever a game object ends.
class HeadlessRunner {
public:
    // Enough for hours of play: a run that gets no further is stuck.
    static constexpr long long kMaxFrames = 1'000'000;

    // Without `virtualClock` the game keeps the real clock: a recording watched in the window.
    HeadlessRunner(GameApp& app, ClickScript script, std::optional<std::filesystem::path> statdump,
                   bool virtualClock = true);

    // Watches the recording `file` instead of playing a script: from its
    // start until its game ends or its records run out. With `timedemo` the
    // run ends with its frames, wall time and frames per second on stdout.
    void WatchRecording(std::filesystem::path file, bool timedemo);
    // Connects to the game screen once it exists.
    void Attach(GameScreen& screen);
    // The whole run; the exit code.
    int Run();
    // The same in the shown window at the game's own pace.
    int RunInWindow();

private:
    void BeforeFrame(int intervalMs);
    void FollowGame();
    void ConfirmResult();
    void FeedScript(int intervalMs);
    void WatchReplay();
    // A game whose line goes into the statistics: with a recording to watch,
    // only the game that plays it.
    bool Counts(const GameReport& game) const;
    void Click(int x, int y);
    // With PELLORIA_AUTOPLAY set, a shot of its own once the script has run
    // out; false when there is none to take.
    bool AutoPlay();
    void Finish();
    void WriteLine(const GameReport& game, GameEnd result);
    GameSummary Summarise(const GameReport& game, GameEnd result) const;

    GameApp& app_;
    GameScreen* screen_ = nullptr;
    ClickScript script_;
    std::optional<std::filesystem::path> statdump_;
    std::uint32_t now_ = 1;
    bool virtualClock_ = true;
    std::size_t next_ = 0;
    int waitLeft_ = 0;
    int celebrateLeftMs_ = 0; // of the ended game's celebration, before it is clicked away
    bool finishing_ = false;
    bool writeFailed_ = false;
    // The game being followed, with its frames and time so far.
    const void* followed_ = nullptr;
    long long frames_ = 0;
    long long gameMs_ = 0;
    bool lineWritten_ = false;
    std::optional<bool> ended_; // won, once the celebration began
    bool confirmPending_ = false;
    bool sniperResult_ = false;
    bool celebrationClicked_ = false;
    std::optional<std::filesystem::path> replayFile_;
    bool replayStarted_ = false;
    bool timedemo_ = false;
    static constexpr int kMaxAutoShots = 400;
    std::optional<std::filesystem::path> autoplay_;
    int autoShots_ = 0;
};

} // namespace pelloria
