// How many recorded games per second --verify plays on one core: a Marathon
// game of 300 shots on Easy Ride, played here first by the scripted games'
// shot picker with the game's own draws, recorded, then played on the rules
// alone as `pelloria --headless --verify` plays it. And the result server's
// check of a submitted recording, on the finished Strategy games its load
// benchmark sends.

#include "game/ModelReplay.h"
#include "game/RecordedGame.h"
#include "game/RecordingCheck.h"
#include "game/RecordingFormat.h"
#include "game/TurnModel.h"
#include "main/AutoPlayer.h"
#include "platform/GameRandom.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

using namespace pelloria;

constexpr int kShots = 300;

// Plays and records a game of `kShots` shots; answers the shots it has.
int RecordGame(const std::filesystem::path& file) {
    std::vector<std::uint8_t> bytes;
    RecordingHeader header;
    header.level = kEasyRide;
    header.mode = kMarathon;
    header.version = RecordingVersionFor(kMarathon);
    AppendHeader(bytes, header);
    ColourSrand(header.seed.seed);
    TurnModel::Hooks hooks;
    hooks.randomColour = [&bytes](int n) {
        const int value = n == 0 ? 0 : ColourRand() % n;
        AppendColour(bytes, static_cast<std::uint16_t>(value));
        return value;
    };
    TurnModel model(kMarathon, kEasyRide, hooks);
    model.Start(0, 0, 0);
    int shots = 0;
    while (shots < kShots) {
        model.Settle();
        if (model.State() == ModelState::kWon) {
            model.Start(model.Score(), model.Bonus(), model.LevelNumber() + 1);
            continue;
        }
        if (model.Ended()) {
            break;
        }
        const CellPoint aim = PickShot(model.Board(), model.Launcher());
        AppendClick(bytes, {aim.x, aim.y});
        model.Shoot(aim.x, aim.y);
        ++shots;
    }
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return shots;
}

void VerifyAGame(benchmark::State& state) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "pelloria-verify-bench.dat";
    const int shots = RecordGame(file);
    long long lines = 0;
    for (auto _ : state) {
        const ModelReplayResult result = ReplayOnModel(file);
        lines += static_cast<long long>(result.lines.size());
        benchmark::DoNotOptimize(result);
    }
    std::filesystem::remove(file);
    state.counters["shots"] = shots;
    state.counters["games/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["lines"] = static_cast<double>(lines) / static_cast<double>(state.iterations());
}
BENCHMARK(VerifyAGame)->Unit(benchmark::kMillisecond);

// As the result server checks a submission: from the bytes received, with a time budget.
// Each iteration checks the same 16 games, so that instruction counts compare too.
void CheckASubmission(benchmark::State& state) {
    std::vector<std::vector<std::uint8_t>> games;
    std::size_t bytes = 0;
    for (std::uint32_t seed = 1000; seed < 1016; ++seed) {
        games.push_back(testing::RecordStrategyGame(seed).bytes);
        bytes += games.back().size();
    }
    long long refused = 0;
    for (auto _ : state) {
        for (const std::vector<std::uint8_t>& body : games) {
            ModelReplayBudget budget;
            budget.deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
            const CheckedGame game = CheckRecording({body.begin(), body.end()}, budget);
            refused += game.refusal.empty() ? 0 : 1;
            benchmark::DoNotOptimize(game);
        }
    }
    const auto checks = static_cast<double>(state.iterations() * games.size());
    state.counters["checks/s"] = benchmark::Counter(checks, benchmark::Counter::kIsRate);
    state.counters["bytes"] = static_cast<double>(bytes) / static_cast<double>(games.size());
    state.counters["refused"] = static_cast<double>(refused);
}
BENCHMARK(CheckASubmission)->Unit(benchmark::kMillisecond);

} // namespace
