// Start-up deciphers every sprite image, and every turn serialises the
// options tree and writes it to the disk: the part on the frame's own thread
// must stay within a frame's slack.

#include "persist/ConfigTree.h"
#include "persist/EncryptedFile.h"
#include "persist/ProfileStore.h"
#include "platform/Des.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace pelloria {
namespace {

void BM_DesCbcDecrypt(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    std::vector<std::uint8_t> plain(size, 0x5A), cipher(size + 8), out(size + 8);
    DesCbcEncrypt(plain.data(), size, cipher.data(), size + 8, "LumaSeal");
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            DesCbcDecrypt(cipher.data(), size + 8, out.data(), size + 8, "LumaSeal"));
    }
    state.SetBytesProcessed(state.iterations() * (size + 8));
}
BENCHMARK(BM_DesCbcDecrypt)->Arg(64 << 10)->Arg(1 << 20);

// A tree shaped like the game's: sections of options, saved games and scores.
std::string TreeText(int entries) {
    ConfigTree tree;
    for (int i = 0; i < entries; ++i) {
        const std::string section =
            "Game.Section" + std::to_string(i % 50) + ".Sub" + std::to_string(i % 7) + ".";
        switch (i % 3) {
        case 0: tree.SetInt(section + "Value" + std::to_string(i), i * 37); break;
        case 1:
            tree.SetString(section + "Name" + std::to_string(i),
                           "Player \"" + std::to_string(i) + "\"");
            break;
        default:
            tree.SetIntArray(section + "List" + std::to_string(i), {i, 1, 2, 3, 4, 5, 6});
            break;
        }
    }
    return tree.Serialize();
}

void BM_ParseThenSerialize(benchmark::State& state) {
    const std::string text = TreeText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ConfigTree tree;
        tree.Parse(text);
        benchmark::DoNotOptimize(tree.Serialize());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ParseThenSerialize)->Arg(5000)->Unit(benchmark::kMillisecond);

// A player's options with a game of every mode under way, as a turn saves them.
void FillSavedGames(ConfigTree& tree, int score) {
    for (const char* record : {"GameOrig", "GameSniper", "GameTime"}) {
        const std::string prefix = record;
        tree.SetInt(prefix + ".Score", score);
        tree.SetInt(prefix + ".MaxLeft", 6);
        tree.SetIntArray(prefix + ".ColorsLeft", {0, 1, 2, 3, 4, 5});
        tree.SetIntArray(prefix + ".Field", std::vector<std::int32_t>(272, score % 6));
    }
}

std::filesystem::path ScratchFolder(const char* name) {
    const auto folder = std::filesystem::temp_directory_path() /
                        (std::string("pelloria-bench-") + name + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "save");
    return folder;
}

// What a turn costs the frame: the trees serialised, the changed file
// enciphered and handed to the writer thread.
void BM_SaveTurnOnTheFrame(benchmark::State& state) {
    const auto folder = ScratchFolder("turn");
    {
        ProfileStore store(folder);
        store.LoadAtStart();
        int turn = 0;
        for (auto _ : state) {
            FillSavedGames(store.optionsTree, ++turn);
            store.SaveTurn();
        }
        store.Flush();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveTurnOnTheFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

// What the same write costs where it runs: enciphered, written beside the
// old file, flushed to the disk and renamed over it.
void BM_AtomicWriteOfTheOptions(benchmark::State& state) {
    const auto folder = ScratchFolder("write");
    ConfigTree tree;
    FillSavedGames(tree, 1);
    const std::string text = tree.Serialize();
    for (auto _ : state) {
        WriteEncryptedFile(folder / "save" / "sv_BENCH.dat", text, kOptionsKey);
    }
    state.counters["bytes"] = static_cast<double>(text.size());
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_AtomicWriteOfTheOptions)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace pelloria
