/*
 * Replays a recording without a screen on a TurnModel to rebuild the summary line of each board
 * and to check the recording itself. Each colour it draws is compared with the colour its seed
 * gives, an optional deadline bounds the time spent, and records found after a won or lost board
 * are reported. ReplayOnModel first refuses input that is too large; Play then reads the header
 * and sends Puzzle recordings to ReplayPuzzle and every other mode to ModelReplay. Stray colours
 * or an overrun deadline come back as a translated refusal.
 */
#include "game/ModelReplay.h"

#include "game/MissRule.h"
#include "game/PuzzleReplay.h"
#include "game/ReplayPlayback.h"
#include "game/TurnModel.h"
#include "game/VersusDuel.h"
#include "platform/GameRandom.h"
#include "platform/Translate.h"

#include <algorithm>
#include <memory>
#include <system_error>

namespace pelloria {

namespace {

// The replay of one recording on a TurnModel, step by step as the watching
// game plays it: a step stands for what the game does in one frame, and
// where the records run out the game ends after that frame.
class ModelReplay {
public:
    // stream_ starts from the header's seed, so it yields the same colours the live game drew from
    // that seed.
    ModelReplay(std::unique_ptr<ReplayRecorder> recorder, const RecordingHeader& header,
                const ModelReplayBudget& budget = {})
        : header_(header), budget_(budget), playback_(std::move(recorder)),
          model_(header.mode, header.level, Hooks()), stream_(header.seed.seed) {}

    bool ColoursStray() const { return stray_; }
    bool OverBudget() const { return overBudget_; }
    // Records follow the end of a board that was won or lost.
    bool RecordsLeft() const { return ended_ && playback_.RecordsLeft(); }

    std::vector<GameSummary> Run() {
        playback_.Open(false);
        // Starts with no score, no bonus and level number 0; Marathon later restarts with the
        // score and bonus carried on.
        model_.Start(0, 0, 0);
        if (header_.mode == kVersus) {
            // The match seed is read as a colour over the whole random range, straight from
            // playback_, so it is not checked against stream_.
            BeginMatch(static_cast<std::uint32_t>(playback_.Colour(kGameRandMax + 1)));
            RunVersus();
        } else {
            RunBoard();
        }
        // lines_ is moved out, so Run gives its lines only once.
        return std::move(lines_);
    }

private:
    TurnModel::Hooks Hooks() {
        TurnModel::Hooks hooks;
        hooks.randomColour = [this](int n) { return Colour(n); };
        hooks.keepEvents = false;
        // Only Arcade and Versus note where a pause took the waiting ball.
        if (header_.mode == kArcade || header_.mode == kVersus) {
            // Other modes leave waitingLost unset, so their records are never searched for pause
            // events.
            hooks.waitingLost = [this](WaitingCheck check) {
                return playback_.TakePauseEvent(check);
            };
        }
        if (header_.mode == kVersus) {
            hooks.drawSlot = [this] { return duel_.DrawBallSlot(model_.Colours()); };
        }
        return hooks;
    }

    // The recorded colour, checked against the seed's stream: the game draws
    // nothing for no colours in play.
    int Colour(int n) {
        const int value = playback_.Colour(n);
        const auto recorded = playback_.LastColourRead();
        if (header_.Seeded() && recorded && !stray_) {
            // For n 0 the stream is not advanced, matching a game that draws nothing then. Once
            // stray_ is set, no later colour is checked and the flag stays set.
            const int expected = n == 0 ? 0 : stream_.Next() % n;
            stray_ = *recorded != expected;
        }
        return value;
    }

    bool Stopped() {
        // The clock is read only every 64th step, for instance at steps 64 and 128, so a deadline
        // can be overrun by up to 63 steps; overBudget_ stays set once set.
        if (budget_.deadline && ++steps_ % kStepsPerClockLook == 0 &&
            std::chrono::steady_clock::now() > *budget_.deadline) {
            overBudget_ = true;
        }
        // Any of these stops the run with a quit line.
        return playback_.RestartPending() || playback_.Ended() || stray_ || overBudget_;
    }

    // Strategy, Arcade, Sniper and Marathon.
    void RunBoard() {
        for (;;) {
            if (Stopped()) {
                Write(GameEnd::kQuit);
                return;
            }
            // A step that still had work to do leaves the next record unread until the model is
            // idle.
            if (model_.Step()) {
                continue;
            }
            if (model_.Ended()) {
                // A won Marathon board writes its own line and goes on to the next level instead
                // of ending the replay.
                if (model_.State() == ModelState::kWon && header_.mode == kMarathon) {
                    Write(GameEnd::kLevel);
                    playback_.Open(true); // the next level reads on
                    model_.Start(model_.Score(), model_.Bonus(), model_.LevelNumber() + 1);
                    continue;
                }
                // The result comes from the cells: the board counts as won only when no ball below
                // kBlackBall remains, so black balls are left out.
                Write(BoardCleared() ? GameEnd::kWon : GameEnd::kLost);
                ended_ = true;
                return;
            }
            header_.mode == kArcade ? PlayTimed() : PlayClick();
        }
    }

    void PlayClick() {
        if (const auto click = playback_.NextClick()) {
            model_.Shoot(click->x, click->y);
        }
    }

    void PlayTimed() {
        const auto record = playback_.NextTimed();
        if (!record) {
            return;
        }
        // The recorded misses are set before the record is acted on, so the model starts from the
        // live game's counts at that moment.
        model_.SetMisses(record->left, record->allowed);
        if (record->IsRowsEvent()) {
            model_.PushTimedRows(record->y);
            int left = model_.MissesLeft();
            int allowed = model_.MissesAllowed();
            // This is the same cycle rule the live game applies: with 3 misses allowed, allowed
            // becomes 2 and left is set to 2.
            EndArcadeCycle(left, allowed, model_.Level(), model_.Colours());
            model_.SetMisses(left, allowed);
        } else if (!record->IsPauseEvent()) {
            model_.Shoot(record->x, record->y);
        }
    }

    // ---- Versus: the player's board on the model, the computer's side ----

    void BeginMatch(std::uint32_t seed) {
        duel_.Begin(seed, model_.Board().Cells(), model_.Level());
    }

    void RunVersus() {
        for (;;) {
            if (Stopped()) {
                Write(GameEnd::kQuit);
                return;
            }
            const bool stepped = model_.Step();
            // Judge runs after every step, idle or not, so the computer's recorded events are
            // applied in the order the live frames met them.
            Judge();
            if (outcome_ != 0) {
                Write(outcome_ > 0 ? GameEnd::kWon : GameEnd::kLost);
                ended_ = true;
                return;
            }
            // A click is played only when the model is idle and ready and no event of the
            // computer's side is still waiting, which keeps clicks behind earlier events.
            if (!stepped && model_.Ready() && !playback_.PeekEvent()) {
                PlayVersusClick();
            }
        }
    }

    // What the match does after each frame of the player's board.
    void Judge() {
        while (const VersusEvent* event = playback_.PeekEvent()) {
            // A false answer leaves the event for a later frame, and every event behind it waits
            // too.
            if (!duel_.PlayRecorded(home_, *event)) {
                break;
            }
            playback_.PopEvent();
        }
        const VersusVerdict verdict =
            duel_.Verdict(model_.Ended(), model_.State() == ModelState::kWon, model_.Ready());
        if (verdict.outcome != 0) {
            Decide(verdict.outcome);
        }
    }

    void PlayVersusClick() {
        const auto click = playback_.NextClick();
        if (!click) {
            return;
        }
        const bool inField = click->x > kFieldLeft && click->x < kFieldRight &&
                             click->y > kFieldTop && click->y < kFieldBottom;
        // The landing cell is planned before Shoot changes the board; a click outside the field or
        // with an empty launcher still goes to the model, but the duel is not told of it.
        if (inField && model_.Launcher() != kEmpty) {
            const int cell = model_.Board().PlanLauncherShot(click->x, click->y).cell;
            duel_.PlayerShotLands(model_.Board(), model_.Launcher(), cell);
        }
        model_.Shoot(click->x, click->y);
    }

    void Decide(int outcome) {
        // Only the first outcome counts, and the model is told of it once.
        if (outcome_ == 0) {
            outcome_ = outcome;
            model_.Decide(outcome > 0);
        }
    }

    // ---- the lines ----

    bool BoardCleared() const {
        const auto& cells = model_.Board().Cells();
        return std::none_of(cells.begin(), cells.end(),
                            [](int cell) { return cell >= 0 && cell < kBlackBall; });
    }

    void Write(GameEnd result) {
        GameSummary line;
        line.result = result;
        line.mode = header_.mode;
        line.level = header_.level;
        line.levelNumber = model_.LevelNumber();
        line.score = model_.Score();
        line.bonus = model_.Bonus();
        line.shots = model_.ShotsFired();
        line.missesLeft = model_.MissesLeft();
        line.missesAllowed = model_.MissesAllowed();
        line.colours = model_.Colours();
        line.coloursRemoved = model_.ColoursRemoved();
        line.bursts = model_.BallsBurst();
        line.falls = model_.BallsFallen();
        line.rowsPushed = model_.RowsPushed();
        line.board = model_.Board().Cells();
        // Only a duel with a computer side adds the Versus counters to the line.
        if (duel_.Computer()) {
            line.versus = duel_.Counters(outcome_);
        }
        lines_.push_back(std::move(line));
    }

    // How many steps pass between looks at the clock.
    static constexpr int kStepsPerClockLook = 64;

    RecordingHeader header_;
    ModelReplayBudget budget_;
    ReplayPlayback playback_;
    TurnModel model_;
    GameRandomState stream_; // the colours the seed gives
    bool stray_ = false;
    bool overBudget_ = false;
    bool ended_ = false;
    std::uint64_t steps_ = 0;
    std::vector<GameSummary> lines_;
    // The player's board of a Versus match is the model's.
    class Home final : public VersusHome {
    public:
        explicit Home(TurnModel& model) : model_(model) {}
        Field& HomeBoard() override { return model_.Board(); }
        int HomeColours() const override { return model_.Colours(); }
        int HomeColourId(int slot) const override { return model_.SlotColourId(slot); }
        bool HomeReady() const override { return model_.Ready(); }
        void HomeBuried() override { model_.Lose(); }

    private:
        TurnModel& model_;
    };

    VersusDuel duel_;
    // Declared after model_, so the reference it holds is to a model already built.
    Home home_{model_};
    // 0 while undecided, positive when the player won, negative when the player lost.
    int outcome_ = 0;
};

} // namespace

namespace {

ModelReplayResult Play(std::unique_ptr<ReplayRecorder> recorder, const std::string& name,
                       const ModelReplayBudget& budget) {
    ModelReplayResult result;
    const std::optional<RecordingHeader> header = recorder->ReplayInfo();
    if (!header) {
        result.refusal = Format(Tr("'%s' is no recording to play"), name.c_str());
        return result;
    }
    result.header = *header;
    // A Puzzle recording is replayed by ReplayPuzzle instead, so no colours are checked against a
    // seed for it, and any refusal of its own is reported with the general text.
    if (header->mode == kPuzzle) {
        ReplayPlayback playback(std::move(recorder));
        playback.Open(false);
        PuzzleReplayed replayed = ReplayPuzzle(playback, *header, budget);
        result.lines = std::move(replayed.lines);
        result.overBudget = replayed.overBudget;
        result.recordsLeft = replayed.recordsLeft;
        if (!replayed.refusal.empty()) {
            result.refusal = Format(Tr("'%s' is no recording to play"), name.c_str());
        } else if (result.overBudget) {
            result.refusal =
                Format(Tr("'%s' took longer to check than any game may"), name.c_str());
        }
        return result;
    }
    ModelReplay replay(std::move(recorder), *header, budget);
    result.lines = replay.Run();
    result.coloursStray = replay.ColoursStray();
    result.overBudget = replay.OverBudget();
    result.recordsLeft = replay.RecordsLeft();
    // Stray colours are reported ahead of an overrun, when both happened.
    if (result.coloursStray) {
        result.refusal = Format(Tr("'%s' holds colours its seed does not give"), name.c_str());
    } else if (result.overBudget) {
        result.refusal = Format(Tr("'%s' took longer to check than any game may"), name.c_str());
    }
    return result;
}

std::string TooManyRecords(const std::string& name) {
    // The limit is checked on bytes, but the message speaks of records.
    return Format(Tr("'%s' holds more than %zu records, more than any game needs"), name.c_str(),
                  kMaxCheckedRecords);
}

} // namespace

ModelReplayResult ReplayOnModel(const std::filesystem::path& file) {
    ModelReplayResult result;
    std::error_code error;
    // The error_code overload reports a missing or unreadable file here instead of throwing.
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) {
        result.refusal = Format(Tr("cannot read '%s'"), file.string().c_str());
        return result;
    }
    // The size is checked before any byte is read.
    if (size > kMostCheckedBytes) {
        result.refusal = TooManyRecords(file.string());
        result.tooLarge = true;
        return result;
    }
    auto recorder = std::make_unique<ReplayRecorder>();
    recorder->PlayFile(file);
    // A file is replayed with a default budget, while bytes come with the caller's.
    return Play(std::move(recorder), file.string(), {});
}

ModelReplayResult ReplayOnModel(std::vector<std::uint8_t> bytes, const ModelReplayBudget& budget) {
    // The same byte limit as for a file, checked before the recorder takes the bytes.
    if (bytes.size() > kMostCheckedBytes) {
        ModelReplayResult result;
        result.refusal = TooManyRecords("recording");
        result.tooLarge = true;
        return result;
    }
    auto recorder = std::make_unique<ReplayRecorder>();
    recorder->PlayBytes(std::move(bytes));
    return Play(std::move(recorder), "recording", budget);
}

} // namespace pelloria
