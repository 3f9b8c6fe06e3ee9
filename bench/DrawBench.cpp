// The drawing budget of one frame: the game's busiest screen, and the
// opaque copy that every window object starts its frame with.

#include "engine/OBitmap.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace pelloria {
namespace {

// Makes a square ball picture whose mask is 0 inside radius centre - 2, 128 on the two-pixel rim
// and 255 beyond it; for size 32, centre is 16, so d2 below 196 gives 0 and d2 below 256 gives
// 128.
std::unique_ptr<OBitmap> MaskedBall(int size) {
    auto ball = std::make_unique<OBitmap>(size, size, nullptr, 0x3366CC);
    // The mask is created before it is filled through Mask().
    ball->CreateMask();
    const int centre = size / 2;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int d2 = (x - centre) * (x - centre) + (y - centre) * (y - centre);
            ball->Mask()[y * size + x] =
                d2 < (centre - 2) * (centre - 2) ? 0 : (d2 < centre * centre ? 128 : 255);
        }
    }
    return ball;
}

void BM_BusiestFrame(benchmark::State& state) {
    OBitmap screen(800, 600);
    OBitmap backdrop(800, 600, nullptr, 0x204060);
    auto ball = MaskedBall(32);
    auto particle = MaskedBall(8);
    OBitmap digit(20, 28, nullptr, 0xFFD040);
    digit.SetPixel(0, 0, 0xFF00FF);
    digit.SetColourKey(-1);
    for (auto _ : state) {
        screen.DrawKeyed(&backdrop, 0, 0);
        // 272 cells make 16 rows of 17 balls, and odd rows shift half a ball: cell 17 is row 1,
        // drawn at x 0 + 9 + 16 = 25, y 41.
        for (int cell = 0; cell < 272; ++cell) {
            const int row = cell / 17;
            screen.DrawKeyed(ball.get(), (cell % 17) * 32 + 9 + (row % 2) * 16, row * 32 + 9);
        }
        for (int i = 0; i < 100; ++i) {
            // Fractional steps of 5.37 and 3.11 keep each particle off whole pixels, so every one
            // goes through the sub-pixel path.
            screen.DrawSubPixel(particle.get(), 100 + i * 5.37, 80 + i * 3.11);
        }
        for (int i = 0; i < 9; ++i) {
            screen.DrawKeyed(&digit, 600 + i * 20, 40);
        }
        benchmark::DoNotOptimize(screen.PixelPointer());
    }
}
BENCHMARK(BM_BusiestFrame)->Unit(benchmark::kMillisecond);

void BM_DrawKeyedOpaque800x600(benchmark::State& state) {
    OBitmap screen(800, 600);
    OBitmap backdrop(800, 600, nullptr, 0x204060);
    for (auto _ : state) {
        screen.DrawKeyed(&backdrop, 0, 0);
        benchmark::DoNotOptimize(screen.PixelPointer());
    }
    // Three bytes a pixel, 1,440,000 bytes a frame, so the figure compares directly with the plain
    // copy below.
    state.SetBytesProcessed(state.iterations() * 800 * 600 * 3);
}
BENCHMARK(BM_DrawKeyedOpaque800x600)->Unit(benchmark::kMicrosecond);

// A bare memcpy of the same bytes, the floor that the opaque keyed draw is measured against.
void BM_Memcpy800x600(benchmark::State& state) {
    std::vector<std::uint8_t> from(800 * 600 * 3, 0x40), to(800 * 600 * 3);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), to.size());
        benchmark::DoNotOptimize(to.data());
        // Without this, the copy into a buffer that is never read could be dropped.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 800 * 600 * 3);
}
BENCHMARK(BM_Memcpy800x600)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace pelloria

#include "engine/ClpFile.h"
#include "engine/OEngine.h"

namespace pelloria {
namespace {

// A board's worth of still balls and one that moves: the dirty-rectangle
// mode redraws what the moving one touched, the full mode everything.
void DirtyOrFull(benchmark::State& state, int mode) {
    // A single 32 x 32 image is written with WriteClp and loaded back, so every sprite below
    // copies the same picture.
    ClpFile file;
    ClpImage ball;
    ball.recordWidth = ball.pixels.width = 32;
    ball.recordHeight = ball.pixels.height = 32;
    ball.pixels.pixels.assign(32 * 32 * 3, 0x80);
    ball.mask.assign(32 * 32, 0);
    file.images.push_back(ball);
    OClip picture;
    picture.LoadFromMemory(WriteClp(file));
    OEngine screen(nullptr, 0, 0, 800, 600);
    screen.drawMode = mode;
    for (int cell = 0; cell < 272; ++cell) {
        auto still = std::make_unique<OClip>(picture);
        still->x = (cell % 17) * 32 + 9;
        still->y = (cell / 17) * 32 + 9;
        screen.AddSprite(std::move(still));
    }
    OClip* mover = screen.AddSprite(std::make_unique<OClip>(picture));
    mover->x = 600, mover->y = 100, mover->vx = 1;
    // The screen is opened once all sprites are added, before the first Tick.
    screen.Open(nullptr);
    for (auto _ : state) {
        // Flipping vx at 590 and 760 keeps the mover sweeping the same span, so every frame has
        // exactly one moving sprite.
        if (mover->x > 760 || mover->x < 590) {
            mover->vx = -mover->vx;
        }
        // Each iteration is one 10 ms frame.
        screen.Tick(10);
        benchmark::DoNotOptimize(screen.Picture()->PixelPointer());
    }
}
void BM_TickOneMovingSpriteDirty(benchmark::State& state) {
    DirtyOrFull(state, OEngine::kDirtyRectangles);
}
void BM_TickOneMovingSpriteFullRedraw(benchmark::State& state) {
    DirtyOrFull(state, OEngine::kFullRedraw);
}
BENCHMARK(BM_TickOneMovingSpriteDirty)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickOneMovingSpriteFullRedraw)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace pelloria
