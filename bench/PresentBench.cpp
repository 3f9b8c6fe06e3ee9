// Presenting a whole 800 x 600 frame: the 24-bit picture converted into the
// window's 32-bit pixels, against plain copies of the same bytes.

#include "platform/PixelConversion.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace pelloria {
namespace {

constexpr int kWidth = 800, kHeight = 600;

void BM_PresentConvert800x600(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    std::vector<std::uint8_t> picture(kWidth * kHeight * 3, 0x40);
    std::vector<std::uint32_t> surface(static_cast<std::size_t>(kWidth) * kHeight * scale * scale);
    for (auto _ : state) {
        ConvertWholeScale(picture.data(), kWidth * 3, PixelRect{0, 0, kWidth, kHeight},
                          surface.data(), kWidth * scale, scale, PixelLayout{});
        benchmark::DoNotOptimize(surface.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(surface.size()) * 4);
}
BENCHMARK(BM_PresentConvert800x600)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The column table the letterboxed full screen still takes, at scale 1.
void BM_PresentColumnTable800x600(benchmark::State& state) {
    std::vector<std::uint8_t> picture(kWidth * kHeight * 3, 0x40);
    std::vector<std::uint32_t> surface(static_cast<std::size_t>(kWidth) * kHeight);
    std::vector<int> columns(kWidth);
    for (int i = 0; i < kWidth; ++i) {
        columns[i] = i;
    }
    for (auto _ : state) {
        ConvertAnyScale(picture.data(), kWidth * 3, kHeight, PixelRect{0, 0, kWidth, kHeight},
                        surface.data(), kWidth, 1.0, columns, kWidth, kHeight, PixelLayout{});
        benchmark::DoNotOptimize(surface.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(surface.size()) * 4);
}
BENCHMARK(BM_PresentColumnTable800x600)->Unit(benchmark::kMicrosecond);

// Copies of the picture's bytes (1.44 MB) and of the window's (1.92 MB).
void BM_MemcpyBytes(benchmark::State& state) {
    std::vector<std::uint8_t> from(static_cast<std::size_t>(state.range(0)), 0x40);
    std::vector<std::uint8_t> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), to.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MemcpyBytes)
    ->Arg(kWidth* kHeight * 3)
    ->Arg(kWidth* kHeight * 4)
    ->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace pelloria
