// Start-up loads every sprite file of the pack: the whole set, as the game
// loads it (reading, deciphering and decoding included).

#include "assets/AssetPack.h"
#include "engine/OClip.h"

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

} // namespace
} // namespace pelloria
