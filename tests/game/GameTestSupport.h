#pragma once

// A game on the real board view, in a game screen that is never shown: the
// test drives the clock and the frames (the game's frame, then the screen's
// tick, as the game screen does) until what it waits for has happened.

#include "engine/EngineContext.h"
#include "engine/OClip.h"
#include "engine/ParticleEffects.h"
#include "engine/WindowHarness.h"
#include "field/ABall.h"
#include "game/GameHost.h"
#include "game/GameOrig.h"
#include "game/RecordingFormat.h"
#include "persist/ConfigTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace pelloria::testing {

// The particle manager, writing down every explosion instead of showing it.
class RecordingParticles : public ParticleEffects {
public:
    struct Explosion {
        int x, y, colour;
        ParticleMode mode;
        int transparency;
    };
    void Explode(OEngine*, int x, int y, int colour, ParticleMode mode, int transparency, double,
                 double) override {
        explosions.push_back({x, y, colour, mode, transparency});
    }
    void ClearParticles() override { ++clears; }
    void Animate(int) override {}
    bool IsBusy() const override { return false; }
    // The game's own fireworks (the board's bursts and falls use another mode).
    std::size_t Fireworks() const {
        return std::count_if(explosions.begin(), explosions.end(),
                             [](const Explosion& e) { return e.mode == kFireworkParticles; });
    }

    std::vector<Explosion> explosions;
    int clears = 0;
};

// The game screen: it hands arrived sprites to its game, as AMainWindow does.
class TestScreen : public OEngine {
public:
    explicit TestScreen(OMainWindow* mainWindow) : OEngine(mainWindow, 0, 0, 800, 600) {}
    void OnSpriteArrived(OClip* sprite) override {
        if (game) {
            game->OnSpriteFinished(sprite);
        }
    }
    GameAll* game = nullptr;
};

class FakeHost : public GameHost {
public:
    FakeHost() {
        static int made = 0;
        folder = std::filesystem::temp_directory_path() /
                 ("pelloria-game-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
        std::filesystem::remove_all(folder);
        harness.window.Context().particles = &particles;
    }
    ~FakeHost() override {
        screen.Clear();
        std::filesystem::remove_all(folder);
    }

    OEngine& Screen() override { return screen; }
    std::unique_ptr<OClip> NewPicture(GamePicture picture) override {
        auto clip = std::make_unique<OClip>();
        const int frames = picture == GamePicture::kScoreDigit ? 10 : 1;
        for (int i = 0; i < frames; ++i) {
            clip->AddFrame(std::make_unique<OBitmap>(2, 2));
        }
        clip->frameDelay = 0; // as the game's pictures are loaded: they step on every tick
        return clip;
    }
    std::unique_ptr<OClip> NewLabel(const std::string& text, int) override {
        labels.push_back(text);
        return NewPicture(GamePicture::kPauseSign);
    }
    const OClip* BallPicture(int) const override { return nullptr; } // plain balls
    void PlaySound(int number) override { sounds.push_back(number); }
    void PauseMusic(bool paused) override { musicPaused = paused; }
    void SetFrameInterval(int ms) override { frameInterval = ms; }
    void RefreshReplayButton() override {}
    void OpenResults(bool sniper) override { results.push_back(sniper); }
    void StartNextLevel(int score, int bonus, int levelNumber) override {
        nextLevel = {score, bonus, levelNumber};
    }
    Options& Settings() override { return options; }
    ConfigTree& SavedGames() override { return tree; }
    std::filesystem::path GameFolder() const override { return folder; }
    std::string PlayerName() const override { return "ANNA"; }
    bool TakeNewPlayerFlag() override { return std::exchange(newPlayer, false); }
    void MarkGameSaved() override {
        ++saves;
        savedOptions = options; // what the store would write now
    }
    bool Watching() const override { return watching; }
    void Notice(const std::string& text) override { notices.push_back(text); }

    bool Holds(const OClip* sprite) const {
        const auto& sprites = screen.Sprites();
        return std::find(sprites.begin(), sprites.end(), sprite) != sprites.end();
    }
    // The sounds the game played, the score digits' bounces left out.
    std::vector<int> GameSounds() const {
        std::vector<int> played;
        std::copy_if(sounds.begin(), sounds.end(), std::back_inserter(played),
                     [](int number) { return number != 9; });
        return played;
    }

    WindowHarness harness; // the clock and the main window the screen belongs to
    RecordingParticles particles;
    TestScreen screen{&harness.window};
    Options options;
    ConfigTree tree;
    std::filesystem::path folder;
    bool watching = false;
    bool newPlayer = false;
    int saves = 0;
    Options savedOptions;
    std::vector<std::string> notices;
    std::vector<std::string> labels;
    std::vector<int> sounds;
    std::vector<bool> results;
    std::vector<int> nextLevel; // score, bonus, level number
    bool musicPaused = false;
    int frameInterval = 0;
};

// What a game recorded, in order: a colour (y unused) or a click.
struct Recorded {
    enum Kind { kColour, kClick } kind;
    int x, y;
    bool operator==(const Recorded&) const = default;
};

// A game whose random colours can be scripted, per range asked for; what it
// records is written down as well.
class ScriptedGame : public GameOrig {
public:
    using GameOrig::GameOrig;
    int RandomColour(int n) override {
        if (!script.empty()) {
            const int value = script.front();
            script.pop_front();
            return value;
        }
        const int value = GameOrig::RandomColour(n);
        recorded.push_back({Recorded::kColour, value, 0});
        return value;
    }
    void OnClick(int x, int y) override {
        if (State() == TurnState::kReady && Board().View().State() == ViewState::kIdle &&
            InField(x, y)) {
            recorded.push_back({Recorded::kClick, x, y});
        }
        GameOrig::OnClick(x, y);
    }
    std::deque<int> script;
    std::vector<Recorded> recorded;
};

// The one place that makes a game; the screen reports to the newest.
inline std::unique_ptr<ScriptedGame> MakeGame(FakeHost& host) {
    auto game = std::make_unique<ScriptedGame>(host);
    host.screen.game = game.get();
    return game;
}

// A running game on a board the test sets, driven 10 ms a frame.
struct GameFixture {
    static constexpr int kFrameMs = 10;

    explicit GameFixture(int mode, int level = 1) {
        host.options.gameType = mode;
        host.options.level = level;
        host.options.vibrationOn = false; // balls stay in their cells
        game = MakeGame(host);
        Observe();
    }
    ~GameFixture() {
        game.reset(); // before the screen it draws on
    }

    // What the board's view shows, written down.
    void Observe() {
        game->BoardView().SetObserver([this](FieldVisual::Shown what, int cell) {
            if (what == FieldVisual::Shown::kExplode) {
                exploded.push_back(cell);
            }
        });
    }

    // The screen's frame: the game's frame, then the screen's sprites move,
    // animate and end (a flown shot, a rocket or a black ball arrives).
    void Frame(int ms = kFrameMs) {
        host.harness.now += static_cast<std::uint32_t>(ms);
        game->OnFrame(ms);
        host.screen.skipNextDraw = true; // nobody looks at the pictures
        host.screen.Tick(ms);
    }
    void Frames(int count, int ms = kFrameMs) {
        for (int i = 0; i < count; ++i) {
            Frame(ms);
        }
    }
    // Frames until the state is reached; false when it never comes.
    bool RunUntil(TurnState state, int maxFrames = 5000) {
        for (int i = 0; i < maxFrames && game->State() != state; ++i) {
            Frame();
        }
        return game->State() == state;
    }
    void Start(int score = 0, int oldBonus = 0, int levelNumber = 0) {
        game->Start(false, score, oldBonus, levelNumber);
        ASSERT_TRUE(RunUntil(TurnState::kReady));
    }

    // Rows from the top: '.' empty, '0'..'6' a ball, shown resting in its
    // cell; missing rows are empty.
    void SetBoard(const std::vector<std::string>& rows) {
        Field& board = game->Board();
        board.NewBoard(true);
        for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
            for (int c = 0; c < kColumns && c < static_cast<int>(rows[r].size()); ++c) {
                if (rows[r][c] != '.') {
                    const int cell = r * kColumns + c;
                    board.Cells()[cell] = rows[r][c] - '0';
                    game->BoardView().CreateSprite(cell, rows[r][c] - '0');
                }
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
    void SetWaiting(int colour) { game->WaitingBall()->colour = colour; }

    // A shot of `colour` that sticks in `cell`, played until the next turn
    // (or the end of the game).
    void ShootInto(int cell, int colour) {
        ASSERT_EQ(game->State(), TurnState::kReady);
        ABall* shot = game->LauncherBall();
        shot->colour = colour;
        game->OnClick(288, 200);
        ASSERT_EQ(game->State(), TurnState::kFlying);
        game->Board().targetCell = cell;
        const CellPoint to = game->Board().CellPosition(cell);
        shot->path.assign(1, PathPoint{static_cast<double>(to.x), static_cast<double>(to.y), 0, 0});
        for (int i = 0; i < 10000; ++i) {
            Frame();
            const TurnState s = game->State();
            if (s == TurnState::kReady || s == TurnState::kWon || s == TurnState::kLost ||
                s == TurnState::kCelebration || s == TurnState::kNextLevel) {
                return;
            }
        }
        FAIL() << "the shot never settled";
    }

    // A click in the field, played until the next turn (or the game's end).
    void Click(int x, int y) {
        ASSERT_EQ(game->State(), TurnState::kReady);
        game->OnClick(x, y);
        ASSERT_EQ(game->State(), TurnState::kFlying);
        for (int i = 0; i < 10000; ++i) {
            Frame();
            const TurnState s = game->State();
            if (s == TurnState::kReady || s == TurnState::kCelebration ||
                s == TurnState::kNextLevel) {
                return;
            }
        }
        FAIL() << "the shot never settled";
    }
    // The game screen makes its next game: the old one goes first.
    void Replace() {
        game.reset();
        game = MakeGame(host);
        Observe();
    }

    // Every ball of the board at its home (the view stopped them).
    bool BoardAtRest() {
        for (int cell = 0; cell < kCells; ++cell) {
            const ABall* ball = game->BoardView().Sprite(cell);
            if (ball && (ball->x != ball->homeX || ball->y != ball->homeY)) {
                return false;
            }
        }
        return true;
    }

    FakeHost host;
    std::unique_ptr<ScriptedGame> game;
    std::vector<int> exploded; // board balls the view burst away (celebration)
};

inline int CellAt(int column, int row) { return row * kColumns + column; }

// ---- For the Arcade, playback and demonstration tests ----

// Any game class on the host's screen; `args` follow the host. The screen
// reports to the newest.
template <typename G, typename... Args>
std::unique_ptr<G> MakeGameOf(FakeHost& host, Args&&... args) {
    auto game = std::make_unique<G>(host, std::forward<Args>(args)...);
    host.screen.game = game.get();
    return game;
}

// What the game's recorder has written so far, the buffer flushed first.
inline std::vector<std::uint8_t> RecordedBytes(Game& game) {
    game.Recorder().Flush();
    std::ifstream file(game.Recorder().CurrentGamePath(), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Writes a recording file, its folder made.
inline void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// The timed records of an Arcade recording. Records carry no tag, but an
// Arcade game's colours are below 7 while a timed record's x, a click in the
// field or the rows event, is at least 10.
inline std::vector<TimedRecord> TimedRecordsIn(const std::vector<std::uint8_t>& bytes) {
    std::vector<TimedRecord> timed;
    std::size_t at = kRecordingHeaderSize;
    while (at + kColourRecordSize <= bytes.size()) {
        if (ReadUint16(&bytes[at]) < 10) {
            at += kColourRecordSize;
            continue;
        }
        if (at + kTimedRecordSize > bytes.size()) {
            break;
        }
        timed.push_back(
            {ReadInt32(&bytes[at]), ReadInt32(&bytes[at + 4]), bytes[at + 8], bytes[at + 9]});
        at += kTimedRecordSize;
    }
    return timed;
}

// Drives any game as the game screen does: the game's frame, then the
// screen's tick, on the host's clock.
struct GameDriver {
    void Frame(int ms = GameFixture::kFrameMs) {
        host.harness.now += static_cast<std::uint32_t>(ms);
        game->OnFrame(ms);
        host.screen.skipNextDraw = true;
        host.screen.Tick(ms);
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
