// Start-up deciphers every sprite image, and every turn serialises the
// options tree: both must stay cheap.

#include "persist/ConfigTree.h"
#include "platform/Des.h"

#include <benchmark/benchmark.h>

#include <string>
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

} // namespace
} // namespace pelloria
