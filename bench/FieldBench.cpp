// The shot planner runs at every click and the demonstration tries thirty
// shots within one frame: both on the fullest board the game can have.

#include "field/Field4.h"
#include "field/FieldVisual.h"
#include "field/ShotEvaluation.h"

#include <benchmark/benchmark.h>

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
    void Start(bool, int, int, int) override {}
    int LauncherColourId() const override { return 2; }
    void KeepAliveFrame(int) override {}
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
    Field4 field(&game, [](Field& f) { return std::make_unique<HeadlessFieldView>(f); });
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
    Field4 field(&game, [](Field& f) { return std::make_unique<HeadlessFieldView>(f); });
    FillBoard(field);
    for (auto _ : state) {
        benchmark::DoNotOptimize(FindShot(field, game));
    }
}
BENCHMARK(BM_FindShotFullBoard)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace pelloria
