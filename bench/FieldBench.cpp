// The shot planner runs at every click and the demonstration tries thirty
// shots within one frame: both on the fullest board the game can have. The
// board's view runs every frame: one frame on a full wobbling board with a
// shot in flight, and a whole turn from a new board to idle.

#include "engine/OEngine.h"
#include "field/ABall.h"
#include "field/Field4.h"
#include "field/FieldVisual.h"
#include "field/PlainBallPicture.h"
#include "field/ShotEvaluation.h"
#include "field/ShownView.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>

namespace pelloria {
namespace {

class BenchGame : public FieldGame {
public:
    int RandomColour(int n) override { return n == 0 ? 0 : 1 % n; }
    int NumberOfColours() const override { return 6; }
    void SetNumberOfColours(int) override {}
    int SlotColourId(int slot) const override { return slot; }
    int ColoursRemoved() override { return 0; }
    int LevelNumber() const override { return 0; }
    bool IsMarathon() const override { return false; }
    void ResetChain() override {}
    void AfterShot(bool) override {}
    std::string RecordName() const override { return "GameOrig"; }
    int LauncherColourId() const override { return 2; }
    void KeepAliveFrame(int) override {}
    ViewSettings Settings() const override {
        ViewSettings settings;
        settings.vibrationOn = true;
        return settings;
    }
    ABall* LauncherBall() const override { return launcherBall; }
    bool ShotFlying() const override { return launcherBall != nullptr; }

    ABall* launcherBall = nullptr;
};

// Start rows in a set pattern: colour slot `layout[i]` for the i-th ball.
class PatternGame : public BenchGame {
public:
    int RandomColour(int n) override { return n == 6 ? layout[next++ % layout.size()] : 0; }
    std::vector<int> layout;
    std::size_t next = 0;
};

// Fifteen full rows of mixed colours, the last row empty.
void FillBoard(Field& field) {
    field.NewBoard(true);
    for (int i = 0; i < kCells - kColumns; ++i) {
        field.Cells()[i] = (i * 7 + i / kColumns) % 6;
    }
}

void BM_PlanShotFullBoard(benchmark::State& state) {
    BenchGame game;
    Field4 field(&game, [](Field& f) { return std::make_unique<InstantView>(f); });
    FillBoard(field);
    int aim = 0;
    for (auto _ : state) {
        ShotPath path;
        const CellPoint& point = AimingPoints()[aim++ % kCandidates];
        field.PlanShot(point.x, point.y, 288.0, 543.0, 0.0, path);
        benchmark::DoNotOptimize(path);
    }
}
BENCHMARK(BM_PlanShotFullBoard)->Unit(benchmark::kMicrosecond);

void BM_FindShotFullBoard(benchmark::State& state) {
    BenchGame game;
    Field4 field(&game, [](Field& f) { return std::make_unique<InstantView>(f); });
    FillBoard(field);
    for (auto _ : state) {
        benchmark::DoNotOptimize(FindShot(field, game));
    }
}
BENCHMARK(BM_FindShotFullBoard)->Unit(benchmark::kMicrosecond);

// One 10 ms frame of the view on 272 resting balls with the springs on and a
// shot flying up and down through the board, pushing the balls aside.
void BM_ViewFrameFullBoard(benchmark::State& state) {
    BenchGame game;
    OEngine host(nullptr, 0, 0, 800, 600);
    FieldVisual* view = nullptr;
    Field4 field(&game, [&](Field& f) {
        auto made = std::make_unique<FieldVisual>(f, host);
        view = made.get();
        return std::make_unique<ShownView>(f, std::move(made));
    });
    field.NewBoard(true);
    for (int i = 0; i < kCells; ++i) {
        field.Cells()[i] = i % 6;
        view->CreateSprite(i, i % 6);
    }
    ABall* shot = host.AddSprite(std::make_unique<ABall>(PlainBallPicture(2), 2));
    shot->x = kLauncherX, shot->y = kLauncherY;
    game.launcherBall = shot;
    for (auto _ : state) {
        if (shot->path.size() < 2) {
            shot->path.push_back({100, 100, 0, 10});
            shot->path.push_back({480, 400, 0, 10});
        }
        field.Update(10);
    }
    int moving = 0;
    for (int i = 0; i < kCells; ++i) {
        moving += !view->Sprite(i)->atRest;
    }
    state.counters["balls_moving"] = moving;
}
BENCHMARK(BM_ViewFrameFullBoard)->Unit(benchmark::kMicrosecond);

// A new board grows in, a group of 20 bursts and the 65 balls below it fall,
// frame by frame until the view is idle, springs on. Reports the view's time
// as a share of the game time it animates.
void BM_ViewTurnToIdle(benchmark::State& state) {
    PatternGame game;
    for (int i = 0; i < kStartRows * kColumns; ++i) {
        const int row = i / kColumns;
        const bool group = row == 4 || (row == 5 && i % kColumns < 3);
        game.layout.push_back(group ? 0 : 1 + (i * 7 + row) % 5);
    }
    double gameMs = 0;
    double viewSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game.next = 0;
        OEngine host(nullptr, 0, 0, 800, 600);
        FieldVisual* view = nullptr;
        Field4 field(&game, [&](Field& f) {
            auto made = std::make_unique<FieldVisual>(f, host);
            view = made.get();
            return std::make_unique<ShownView>(f, std::move(made));
        });
        state.ResumeTiming();
        const std::clock_t start = std::clock();
        int frames = 0;
        field.NewBoard(false);
        auto play = [&] {
            while (field.View().State() != ViewState::kIdle) {
                field.Update(10);
                host.Tick(10);
                ++frames;
            }
        };
        play();
        field.BurstFrom(4 * kColumns, 3);
        play();
        const std::size_t burstAndFallen = kStartRows * kColumns - host.Sprites().size();
        // The falling balls end on their own after the view is idle.
        auto falling = [&] {
            return std::ranges::any_of(host.Sprites(), [](OClip* sprite) {
                return static_cast<ABall*>(sprite)->state == ABall::kFalling;
            });
        };
        while (falling()) {
            field.Update(10);
            host.Tick(10);
            ++frames;
        }
        viewSeconds += static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
        gameMs += frames * 10.0;
        state.counters["balls_gone"] = static_cast<double>(burstAndFallen);
    }
    state.counters["game_ms"] = gameMs / state.iterations();
    state.counters["view_share_pct"] = 100 * viewSeconds / (gameMs / 1000);
}
BENCHMARK(BM_ViewTurnToIdle)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace pelloria
