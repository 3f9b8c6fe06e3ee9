#pragma once

// A headless game: a stand-in screen that owns the sprites and records what
// the game asked of it, a board view that plays every animation out within
// one frame, and a clock the test drives frame by frame.

#include "engine/OClip.h"
#include "game/GameHost.h"
#include "game/GameOrig.h"
#include "game/HeadlessFieldView.h"
#include "game/RecordingFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace pelloria::testing {

struct TestBall : OClip {
    explicit TestBall(int colour) : colourId(colour) {}
    int colourId;
    bool inPlace = true;
};

class FakeHost : public GameHost {
public:
    ~FakeHost() override = default;

    void AddSprite(OClip* sprite) override { sprites.emplace_back(sprite); }
    void RemoveSprite(OClip* sprite) override {
        auto it = std::find_if(sprites.begin(), sprites.end(),
                               [sprite](const auto& owned) { return owned.get() == sprite; });
        if (it == sprites.end()) {
            ADD_FAILURE() << "removed a sprite the screen does not hold";
            return;
        }
        sprites.erase(it);
    }
    void SortByDepth() override {}
    OClip* NewPicture(GamePicture picture) override {
        auto* clip = new OClip;
        const int frames = picture == GamePicture::kScoreDigit ? 10 : 1;
        for (int i = 0; i < frames; ++i) {
            clip->AddFrame(std::make_unique<OBitmap>(2, 2));
        }
        return clip;
    }
    OClip* NewLabel(const std::string& text, int) override {
        labels.push_back(text);
        return NewPicture(GamePicture::kPauseSign);
    }
    OClip* NewBall(int colourId) override { return new TestBall(colourId); }
    int BallColourId(const OClip& ball) const override {
        return static_cast<const TestBall&>(ball).colourId;
    }
    void StartAppearing(OClip&, int, int) override {}
    bool BallInPlace(const OClip& ball) const override {
        return static_cast<const TestBall&>(ball).inPlace;
    }
    void ApplySkin(OClip&) override { ++skinned; }
    ABall* AsBoardBall(OClip*) override { return nullptr; }
    void Explode(int x, int y, int colourId, int, int) override {
        explosions.push_back({x, y, colourId});
    }
    void ClearParticles() override {}
    void PlaySound(int number) override { sounds.push_back(number); }
    void PauseMusic(bool paused) override { musicPaused = paused; }
    void SetFrameInterval(int ms) override { frameInterval = ms; }
    void RefreshReplayButton() override {}
    void OpenResults(bool sniper) override { results.push_back(sniper); }
    void StartNextLevel(int score, int bonus, int levelNumber) override {
        nextLevel = {score, bonus, levelNumber};
    }
    Options& Settings() override { return options; }
    bool Watching() const override { return watching; }

    bool Holds(const OClip* sprite) const {
        return std::any_of(sprites.begin(), sprites.end(),
                           [sprite](const auto& owned) { return owned.get() == sprite; });
    }

    struct Explosion {
        int x, y, colour;
    };
    Options options;
    bool watching = false;
    std::vector<std::unique_ptr<OClip>> sprites;
    std::vector<std::string> labels;
    std::vector<int> sounds;
    std::vector<Explosion> explosions;
    std::vector<bool> results;
    std::vector<int> nextLevel; // score, bonus, level number
    bool musicPaused = false;
    int frameInterval = 0;
    int skinned = 0;
};

// A game whose random colours can be scripted, per range asked for.
class ScriptedGame : public GameOrig {
public:
    using GameOrig::GameOrig;
    int RandomColour(int n) override {
        if (!script.empty()) {
            const int value = script.front();
            script.pop_front();
            return value;
        }
        return GameOrig::RandomColour(n);
    }
    std::deque<int> script;
};

// The board's view reporting to the game as the real one does (each burst
// and falling ball scores, a cleared board's black balls fall to the
// bottom), with every animation played out within the frame.
class InstantView : public HeadlessFieldView {
public:
    using HeadlessFieldView::HeadlessFieldView;
    void Update(int) override { FinishAnimations(); }
    void DropSprite(int cell) override {
        HeadlessFieldView::DropSprite(cell);
        game->AddBlackBallBonus(10);
        OClip* ball = host->NewBall(kBlackBall);
        host->AddSprite(ball);
        game->AddBallInMotion(ball);
    }
    Game* game = nullptr;
    FakeHost* host = nullptr;

protected:
    void ShowBurst(int) override {
        if (game->Mode() != kSniper) {
            game->ScoreDisplay().AddBurst();
        }
    }
    void ShowFall(int) override {
        if (game->Board().fallsScore && game->Mode() != kSniper) {
            game->ScoreDisplay().AddFall();
        }
    }
};

// The one place that makes the game and its board's view.
inline std::unique_ptr<ScriptedGame> MakeGame(FakeHost& host) {
    InstantView* view = nullptr;
    auto game = std::make_unique<ScriptedGame>(host, [&view](Field& field) {
        auto made = std::make_unique<InstantView>(field);
        view = made.get();
        return made;
    });
    view->game = game.get();
    view->host = &host;
    return game;
}

// A running game on a board the test sets, driven 10 ms a frame.
struct GameFixture {
    static constexpr int kFrameMs = 10;

    explicit GameFixture(int mode, int level = 1) {
        host.options.gameType = mode;
        host.options.level = level;
        game = MakeGame(host);
    }

    // The screen's frame: the game's frame, then a flying shot arrives.
    void Frame(int ms = kFrameMs) {
        game->OnFrame(ms);
        if (game->State() == TurnState::kFlying && game->LauncherBall()) {
            game->OnSpriteFinished(game->LauncherBall());
        }
    }
    void Frames(int count, int ms = kFrameMs) {
        for (int i = 0; i < count; ++i) {
            Frame(ms);
        }
    }
    // Frames until the state is reached; false when it never comes.
    bool RunUntil(TurnState state, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames && game->State() != state; ++i) {
            Frame();
        }
        return game->State() == state;
    }
    void Start(int score = 0, int oldBonus = 0, int levelNumber = 0) {
        game->Start(false, score, oldBonus, levelNumber);
        ASSERT_TRUE(RunUntil(TurnState::kReady));
    }

    // Rows from the top: '.' empty, '0'..'6' a ball; missing rows are empty.
    void SetBoard(const std::vector<std::string>& rows) {
        auto& cells = game->Board().Cells();
        cells.assign(kCells, kEmpty);
        for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
            for (int c = 0; c < kColumns && c < static_cast<int>(rows[r].size()); ++c) {
                cells[r * kColumns + c] = rows[r][c] == '.' ? kEmpty : rows[r][c] - '0';
            }
        }
    }
    std::string Row(int row) const {
        std::string line;
        for (int c = 0; c < kColumns; ++c) {
            const int value = game->Board().Cells()[row * kColumns + c];
            line += value == kEmpty ? '.' : static_cast<char>('0' + value);
        }
        return line;
    }
    void SetWaiting(int colour) { static_cast<TestBall*>(game->WaitingBall())->colourId = colour; }

    // A shot of `colour` that sticks in `cell`, played until the next turn
    // (or the end of the game).
    void ShootInto(int cell, int colour) {
        ASSERT_EQ(game->State(), TurnState::kReady);
        static_cast<TestBall*>(game->LauncherBall())->colourId = colour;
        game->OnClick(288, 200);
        ASSERT_EQ(game->State(), TurnState::kFlying);
        game->Board().targetCell = cell;
        for (int i = 0; i < 2000; ++i) {
            Frame();
            const TurnState s = game->State();
            if (s == TurnState::kReady || s == TurnState::kWon || s == TurnState::kLost ||
                s == TurnState::kCelebration || s == TurnState::kNextLevel) {
                return;
            }
        }
        FAIL() << "the shot never settled";
    }

    FakeHost host;
    std::unique_ptr<ScriptedGame> game;
};

inline int CellAt(int column, int row) { return row * kColumns + column; }

// ---- For the Arcade, playback and demonstration tests ----

// Makes instant views and tells each its game once the game exists.
struct InstantViews {
    Field::ViewFactory Factory() {
        return [this](Field& field) {
            auto view = std::make_unique<InstantView>(field);
            last = view.get();
            return view;
        };
    }
    template <typename G> G& Attach(G& game, FakeHost& host) {
        last->game = &game;
        last->host = &host;
        return game;
    }
    InstantView* last = nullptr;
};

// Any game class on the instant view; `args` follow the host and the view.
template <typename G, typename... Args>
std::unique_ptr<G> MakeGameOf(FakeHost& host, Args&&... args) {
    InstantViews views;
    auto game = std::make_unique<G>(host, views.Factory(), std::forward<Args>(args)...);
    views.Attach(*game, host);
    return game;
}

// A recording written in memory, byte for byte as the recorder writes it;
// a recording already begun goes on (the next Marathon level).
class MemoryRecorder : public GameRecorder {
public:
    MemoryRecorder(std::vector<std::uint8_t>& bytes, int level, int mode)
        : bytes_(bytes), header_{level, mode} {}
    void StartRecording() override {
        if (bytes_.empty()) {
            AppendHeader(bytes_, header_);
        }
    }
    void RecordColour(int value) override {
        AppendColour(bytes_, static_cast<std::uint16_t>(value));
    }
    void RecordClick(int x, int y) override { AppendClick(bytes_, {x, y}); }
    void RecordTimed(int x, int y, int left, int allowed) override {
        const TimedRecord record{x, y, static_cast<std::uint8_t>(left),
                                 static_cast<std::uint8_t>(allowed)};
        AppendTimed(bytes_, record);
        timed.push_back(record);
    }
    std::vector<TimedRecord> timed;

private:
    std::vector<std::uint8_t>& bytes_;
    RecordingHeader header_;
};

// Drives any game as the screen does: a flying shot arrives, and falling
// black balls land, within the frame.
struct GameDriver {
    void Frame(int ms = GameFixture::kFrameMs) {
        game->OnFrame(ms);
        if (game->State() == TurnState::kFlying && game->LauncherBall()) {
            game->OnSpriteFinished(game->LauncherBall());
        }
        std::vector<OClip*> falling;
        for (const auto& sprite : host.sprites) {
            auto* ball = dynamic_cast<TestBall*>(sprite.get());
            if (ball && ball->colourId == kBlackBall) {
                falling.push_back(ball);
            }
        }
        for (OClip* ball : falling) {
            game->OnSpriteFinished(ball);
        }
    }
    template <typename Done> bool RunUntil(Done done, int maxFrames = 5000) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            Frame();
        }
        return done();
    }
    bool RunUntil(TurnState state, int maxFrames = 5000) {
        return RunUntil([this, state] { return game->State() == state; }, maxFrames);
    }
    bool ViewIdle() const { return game->Board().View().State() == ViewState::kIdle; }

    FakeHost& host;
    Game* game;
};

} // namespace pelloria::testing
