/*
 * Plays the game without a player. Each frame it either feeds a click script or watches a
 * recording, writes one stat line per counted game, confirms the result window and then closes the
 * program. Run moves a virtual clock one frame interval at a time, while RunInWindow follows the
 * real clock and reacts to each new frame. Attach replaces the screen's game-end, results, exit
 * and restart hooks. Per-game state (frames_, gameMs_, lineWritten_, ended_, celebrationClicked_)
 * is reset whenever the followed game's id changes. finishing_ makes Finish act only once.
 */
#include "main/HeadlessRunner.h"

#include "game/GameScreen.h"
#include "main/AutoPlayer.h"
#include "main/GameApp.h"
#include "main/GameStats.h"
#include "platform/Clock.h"
#include "platform/KeyCodes.h"
#include "platform/Translate.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

namespace pelloria {

namespace {

// Where the celebration is clicked away: inside the field.
constexpr int kFieldX = 300, kFieldY = 300;

// What `--replay` says of a file it does not play.
const char* RefusalMessage(ReplayRefusal refusal) {
    // The text is returned untranslated and is translated where it is printed.
    switch (refusal) {
    case ReplayRefusal::kNewerVersion:
        return TrNoop("pelloria: '%s' was made by a newer version of the game and cannot be "
                      "played here\n");
    case ReplayRefusal::kTooLarge: return TrNoop("pelloria: '%s' is too large to be a recording\n");
    case ReplayRefusal::kNothingToPlay:
        return TrNoop("pelloria: '%s' holds no game to play: it is nothing but zeros\n");
    case ReplayRefusal::kUnreadable: return TrNoop("pelloria: '%s' cannot be read\n");
    default: return TrNoop("pelloria: '%s' is no recording to play\n");
    }
}

} // namespace

// With the virtual clock, the game's time is now_, which only Run moves forward. Run removes this
// clock when it ends.
HeadlessRunner::HeadlessRunner(GameApp& app, ClickScript script,
                               std::optional<std::filesystem::path> statdump, bool virtualClock)
    : app_(app), script_(std::move(script)), statdump_(std::move(statdump)),
      virtualClock_(virtualClock) {
    if (virtualClock) {
        SetClockForTesting([this] { return now_; });
    }
    // Where a run that has played its script keeps playing by itself,
    // writing its clicks: how the longer scripted games were made.
    if (const char* autoplay = std::getenv("PELLORIA_AUTOPLAY")) {
        autoplay_ = autoplay;
    }
}

void HeadlessRunner::WatchRecording(std::filesystem::path file, bool timedemo) {
    replayFile_ = std::move(file);
    timedemo_ = timedemo;
}

void HeadlessRunner::Attach(GameScreen& screen) {
    screen_ = &screen;
    // The line is written here only if the celebration or the results hook did not write it first.
    // Clearing followed_ makes the next FollowGame reset the per-game state.
    screen.onGameEnded = [this](const GameReport& game, GameEnd how) {
        if (!lineWritten_ && Counts(game)) {
            WriteLine(game, how);
        }
        followed_ = nullptr;
    };
    // The real result window opens; it is confirmed on the next frame,
    // outside the game's own, with the name it offers.
    screen.dialogs.results = [this, open = screen.dialogs.results](bool sniper) {
        if (const auto game = screen_->Report(); game && !lineWritten_) {
            WriteLine(*game, ended_.value_or(false) ? GameEnd::kWon : GameEnd::kLost);
        }
        sniperResult_ = sniper;
        confirmPending_ = true;
        if (open) {
            open(sniper);
        }
    };
    // The exit question and the restart question are never shown: the program closes, and a
    // restart is answered with 0.
    screen.dialogs.askExit = [this] { screen_->CloseProgram(); };
    screen.dialogs.askRestart = [this] { screen_->OnRestartAnswer(0); };
}

int HeadlessRunner::Run() {
    OMainWindow& window = app_.Window();
    const auto startedAt = std::chrono::steady_clock::now();
    long long frames = 0;
    bool started = false;
    for (;;) {
        // A new frame starts only after the window has drawn at now_. Then the clock moves on by
        // one interval, for example from 40 to 60 with a 20 ms interval.
        if (!started || window.lastFrameTime == now_) {
            started = true;
            if (++frames > kMaxFrames) {
                std::fprintf(stderr, Tr("pelloria: the run got no further in %lld frames\n"),
                             kMaxFrames);
                window.OnDestroy();
                return 1;
            }
            BeforeFrame(window.frameInterval);
            now_ += static_cast<std::uint32_t>(window.frameInterval);
        }
        if (!window.Step()) {
            break;
        }
    }
    window.OnDestroy();
    SetClockForTesting({});
    // If the measured time is zero, the rate is printed as 0 rather than divided by zero.
    if (timedemo_) {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - startedAt).count();
        std::printf("%lld frames, %.3f s, %.1f fps\n", frames, seconds,
                    seconds > 0 ? frames / seconds : 0.0);
    }
    // A recording that was refused or never began makes the run fail.
    if (replayFile_ && !replayStarted_) {
        return 1;
    }
    return writeFailed_ ? 1 : 0;
}

int HeadlessRunner::RunInWindow() {
    OMainWindow& window = app_.Window();
    auto seen = window.lastFrameTime;
    while (window.Step()) {
        // Each drawn frame is seen once, by the change in its time.
        if (window.lastFrameTime != seen) {
            seen = window.lastFrameTime;
            BeforeFrame(window.frameInterval);
        }
    }
    window.OnDestroy();
    return (replayFile_ && !replayStarted_) || writeFailed_ ? 1 : 0;
}

void HeadlessRunner::BeforeFrame(int intervalMs) {
    // Confirming takes the whole frame.
    if (confirmPending_) {
        ConfirmResult();
        return;
    }
    const OEngine* active = screen_ ? screen_->MainWindow()->Context().activeWindow : nullptr;
    // The runner acts only when the screen is active or a dialog lies directly over it.
    if (!active || (active != screen_ && active->WindowUnder() != screen_)) {
        return; // the intro still shows
    }
    // The countdown starts only after the game has ended.
    if (ended_ && celebrateLeftMs_ > 0) {
        celebrateLeftMs_ -= intervalMs;
    }
    FollowGame();
    ++frames_;
    gameMs_ += intervalMs;
    if (const auto g = screen_->Report();
        std::getenv("PELLORIA_DEBUG_RUN") && frames_ % 100 == 0 && g) {
        std::fprintf(stderr, "frame %lld settling %d ending %d view idle %d launcher %d\n", frames_,
                     g->settling, g->celebrating || g->finished, g->viewIdle,
                     g->launcherColour.value_or(-1));
    }
    if (replayFile_) {
        WatchReplay();
    } else if (!finishing_ && !ended_) {
        FeedScript(intervalMs);
    }
}

// When a recording is played, only the recording's game counts; otherwise every game counts.
bool HeadlessRunner::Counts(const GameReport& game) const {
    return !replayFile_ || game.watchesRecording;
}

void HeadlessRunner::WatchReplay() {
    if (finishing_) {
        return;
    }
    if (!replayStarted_) {
        // A recording starts only once a game exists.
        if (!screen_->Report()) {
            return;
        }
        if (const ReplayRefusal refusal = screen_->StartReplay(*replayFile_);
            refusal != ReplayRefusal::kNone) {
            std::fprintf(stderr, Tr(RefusalMessage(refusal)), replayFile_->string().c_str());
            Finish();
            return;
        }
        replayStarted_ = true;
        FollowGame();
        return;
    }
    const std::optional<GameReport> game = screen_->Report();
    // Leaving the recording, or losing the game, ends the run.
    if (!game || !game->watchesRecording) {
        Finish();
        return;
    }
    // Caught before the next frame starts the recording over.
    if (game->recordingOver) {
        if (!lineWritten_) {
            WriteLine(*game, GameEnd::kQuit);
        }
        Finish();
    }
}

void HeadlessRunner::FollowGame() {
    const std::optional<GameReport> game = screen_->Report();
    // A missing game has a null id, so losing the game also resets the state.
    const void* id = game ? game->id : nullptr;
    if (id != followed_) {
        followed_ = id;
        frames_ = gameMs_ = 0;
        lineWritten_ = false;
        ended_.reset();
        celebrationClicked_ = false;
    }
    if (!game) {
        return;
    }
    if (game->celebrating && !ended_) {
        // ended_ holds whether the player won, so it stays set through the celebration.
        ended_ = PlayerWon(*game);
        // The board as the game ended, before the celebration bursts it away.
        if (!lineWritten_ && Counts(*game)) {
            WriteLine(*game, *ended_ ? GameEnd::kWon : GameEnd::kLost);
        }
    }
    if (replayFile_) {
        // A watched game ends where the recorded one did; a click would only
        // leave the replay.
        if (ended_) {
            Finish();
        }
        return;
    }
    // After the script's celebration time has run out, the field is clicked once to end the
    // celebration.
    if (ended_ && game->celebrating && !celebrationClicked_ && celebrateLeftMs_ <= 0) {
        celebrationClicked_ = true;
        Click(kFieldX, kFieldY);
    } else if (ended_ && !game->celebrating && !game->finished) {
        // A game without a score starts again without a result window.
        Finish();
    }
}

// The flag is cleared first, so confirming happens only once. The window is found with the same
// sniper flag the results hook saw.
void HeadlessRunner::ConfirmResult() {
    confirmPending_ = false;
    OEngine* active = screen_->MainWindow()->Context().activeWindow;
    GameDialogs* dialogs = app_.Dialogs();
    if (dialogs && active == &dialogs->ResultWindow(sniperResult_)) {
        dialogs->ResultWindow(sniperResult_).Confirm(); // the row, then a new game
    } else if (dialogs && active == &dialogs->VersusResultWindow()) {
        dialogs->VersusResultWindow().Confirm(); // the next match
    } else if (active == screen_) {
        screen_->OnResultsClosed(); // no window to confirm: the new game all the same
    }
    Finish();
}

void HeadlessRunner::FeedScript(int intervalMs) {
    // The wait counts down one interval per frame, and the overshoot is dropped. For example, a 30
    // ms wait at 20 ms frames lasts two frames.
    if (waitLeft_ > 0) {
        waitLeft_ -= intervalMs;
        return;
    }
    if (next_ >= script_.steps.size()) {
        // Keys and waits go on to a dialog the script opened; the run ends on
        // the screen, as a player quits: ready to shoot, or paused.
        const std::optional<GameReport> game = screen_->Report();
        const bool paused = game && game->paused;
        // Auto-play may shoot instead, and then the run goes on.
        if ((screen_->ReadyToShoot() || paused) &&
            screen_->MainWindow()->Context().activeWindow == screen_ && !AutoPlay()) {
            Finish();
        }
        return;
    }
    OMainWindow& window = *screen_->MainWindow();
    const ScriptStep& step = script_.steps[next_];
    switch (step.kind) {
    case ScriptStep::Kind::kClick:
        // A click waits, frame after frame, until the game can take a shot.
        if (screen_->ReadyToShoot()) {
            Click(step.x, step.y);
            ++next_;
        }
        break;
    case ScriptStep::Kind::kRightClick:
        window.OnRButtonDown(step.x, step.y);
        window.OnRButtonUp(step.x, step.y);
        ++next_;
        break;
    case ScriptStep::Kind::kKey:
        // A shot by key waits for the game to take it, as a click does.
        if (screen_->Settings().keys.ActionFor(step.keyCode) == kShootAction &&
            !screen_->ReadyToShoot()) {
            break;
        }
        // With Shift held, the Shift key is pressed around the key, as a player would.
        if (step.modifiers & kModShift) {
            window.OnKeyDown(kKeyShift, kModShift);
        }
        window.OnKeyDown(step.keyCode, step.modifiers);
        window.OnKeyUp(step.keyCode, step.modifiers);
        if (step.modifiers & kModShift) {
            window.OnKeyUp(kKeyShift, 0);
        }
        ++next_;
        break;
    case ScriptStep::Kind::kAim:
        screen_->AimAt(step.degrees);
        ++next_;
        break;
    case ScriptStep::Kind::kWait:
        waitLeft_ = step.milliseconds;
        ++next_;
        break;
    case ScriptStep::Kind::kCelebrate:
        celebrateLeftMs_ = step.milliseconds;
        ++next_;
        break;
    }
}

bool HeadlessRunner::AutoPlay() {
    const std::optional<GameReport> game = screen_->Report();
    // Auto-play needs the file from PELLORIA_AUTOPLAY, a launcher colour, a board and a shot count
    // below kMaxAutoShots.
    if (!autoplay_ || !game || !game->launcherColour || !screen_->Board() ||
        autoShots_ >= kMaxAutoShots) {
        return false;
    }
    ++autoShots_;
    const CellPoint aim = PickShot(*screen_->Board(), *game->launcherColour);
    // The file is opened again for each shot and appended to, so every shot made so far is on
    // disk.
    std::ofstream(*autoplay_, std::ios::app) << aim.x << ' ' << aim.y << '\n';
    Click(aim.x, aim.y);
    return true;
}

void HeadlessRunner::Click(int x, int y) {
    OMainWindow& window = *screen_->MainWindow();
    // The pointer moves first, so the game aims at the point before the button goes down.
    window.OnMouseMove(x, y);
    window.OnLButtonDown(x, y);
    window.OnLButtonUp(x, y);
}

void HeadlessRunner::Finish() {
    if (finishing_) {
        return;
    }
    finishing_ = true;
    // With a virtual clock, Escape is sent to the window instead.
    if (!virtualClock_) {
        // In the window a dialog (the help of a first start) may take the key.
        screen_->CloseProgram();
        return;
    }
    screen_->MainWindow()->OnKeyDown(kKeyEscape, 0);
}

GameSummary HeadlessRunner::Summarise(const GameReport& game, GameEnd result) const {
    return SummariseGame(game, result, frames_, gameMs_);
}

void HeadlessRunner::WriteLine(const GameReport& game, GameEnd result) {
    // The line is marked written even with no statdump or a failed write, so a game is never
    // written twice.
    lineWritten_ = true;
    if (statdump_ && !AppendStatLine(*statdump_, Summarise(game, result))) {
        std::fprintf(stderr, Tr("pelloria: cannot write %s\n"), statdump_->string().c_str());
        writeFailed_ = true;
    }
}

} // namespace pelloria
