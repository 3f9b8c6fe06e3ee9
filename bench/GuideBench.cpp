// What the aim guide adds to a frame on a full board: the guide planned and
// its dots and ghost moved for a new aiming point, then the frame drawn
// through the changed rectangles, against the same frame with nothing moved.

#include "engine/OClip.h"
#include "engine/OEngine.h"
#include "field/AimGuide.h"
#include "field/FieldRash.h"
#include "field/PlainBallPicture.h"
#include "game/AimSprites.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace pelloria {
namespace {

// Twelve full rows of balls, each with its sprite on the screen.
struct FullBoard {
    FullBoard() {
        screen.drawMode = OEngine::kDirtyRectangles;
        screen.Open(nullptr);
        field.Cells().assign(kCells, kEmpty);
        for (int cell = 0; cell < 12 * kColumns; ++cell) {
            const int colour = cell % 6;
            field.Cells()[cell] = colour;
            auto ball = std::make_unique<OClip>(PlainBallPicture(colour));
            const CellPoint at = field.CellPosition(cell);
            ball->x = at.x, ball->y = at.y;
            ball->SetFrame(ball->frameCount - 1, 0);
            ball->stopped = true;
            ball->moving = false;
            screen.AddSprite(std::move(ball));
        }
        screen.Tick(10);
        screen.Tick(10);
    }
    OEngine screen{nullptr, 0, 0, 800, 600};
    FieldRash field;
};

// Low aims off both walls: the longest guides, with two bounces.
constexpr CellPoint kAims[] = {{20, 470}, {560, 465}, {30, 440}, {550, 450}};

void BM_FrameWithTheGuideFollowingTheMouse(benchmark::State& state) {
    FullBoard board;
    AimSprites guide(board.screen);
    std::size_t aim = 0;
    for (auto _ : state) {
        const CellPoint point = kAims[aim++ % std::size(kAims)];
        guide.ShowGuide(PlanAimGuide(board.field, point.x, point.y), &PlainBallPicture(3));
        board.screen.Tick(10);
    }
}
BENCHMARK(BM_FrameWithTheGuideFollowingTheMouse)->Unit(benchmark::kMicrosecond);

void BM_FrameWithTheGuideStill(benchmark::State& state) {
    FullBoard board;
    AimSprites guide(board.screen);
    guide.ShowGuide(PlanAimGuide(board.field, kAims[0].x, kAims[0].y), &PlainBallPicture(3));
    board.screen.Tick(10);
    for (auto _ : state) {
        guide.ShowGuide(PlanAimGuide(board.field, kAims[0].x, kAims[0].y), &PlainBallPicture(3));
        board.screen.Tick(10);
        benchmark::DoNotOptimize(board.screen.IsBusy());
    }
}
BENCHMARK(BM_FrameWithTheGuideStill)->Unit(benchmark::kMicrosecond);

void BM_FrameWithoutTheGuide(benchmark::State& state) {
    FullBoard board;
    for (auto _ : state) {
        board.screen.Tick(10);
    }
}
BENCHMARK(BM_FrameWithoutTheGuide)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace pelloria
