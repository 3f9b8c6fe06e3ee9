// Start-up loads every sprite file of the pack: the whole set, as the game
// loads it (reading, deciphering and decoding included).

#include "assets/AssetPack.h"
#include "engine/OClip.h"
#include "packnames/AssetNames.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace pelloria {
namespace {

namespace fs = std::filesystem;

void BM_LoadEverySpriteFile(benchmark::State& state) {
    const fs::path folder =
        fs::temp_directory_path() / ("pelloria-bench-pack-" + std::to_string(::getpid()));
    std::string error;
    std::vector<std::string> sprites;
    for (const std::string& name : assets::WriteAssetPack(folder, {}, &error)) {
        if (name.ends_with(".clp")) {
            sprites.push_back(name);
        }
    }
    for (auto _ : state) {
        for (const std::string& name : sprites) {
            OClip clip;
            benchmark::DoNotOptimize(clip.Load(folder / name));
        }
    }
    state.counters["files"] = static_cast<double>(sprites.size());
    fs::remove_all(folder);
}
BENCHMARK(BM_LoadEverySpriteFile)->Unit(benchmark::kMillisecond);

// What opening a dialog adds now that closed dialogs hold no panel: its
// panel read and decoded again (nothing else shows it, so nothing is shared).
// One panel per run, by its picture number; a frame is 10 ms or more.
void BM_LoadDialogPanel(benchmark::State& state) {
    const fs::path folder =
        fs::temp_directory_path() / ("pelloria-bench-panel-" + std::to_string(::getpid()));
    std::string error;
    assets::WriteAssetPack(folder, {}, &error);
    const fs::path panel =
        folder / assetnames::FileName(assetnames::kGeneralFile, static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        OClip clip;
        benchmark::DoNotOptimize(clip.Load(panel));
        bytes = clip.PixelBytes();
    }
    state.counters["KB"] = static_cast<double>(bytes) / 1024;
    fs::remove_all(folder);
}
BENCHMARK(BM_LoadDialogPanel)
    ->Unit(benchmark::kMillisecond)
    ->Arg(assetnames::kMenuBackground)
    ->Arg(assetnames::kOptionsBackground)
    ->Arg(assetnames::kHelpBackground)
    ->Arg(assetnames::kQuestionBackground)
    ->Arg(assetnames::kResultBackground)
    ->Arg(assetnames::kTop10Background)
    ->Arg(assetnames::kPickPlayerBackground)
    ->Arg(assetnames::kNewPlayerBackground);

} // namespace
} // namespace pelloria
