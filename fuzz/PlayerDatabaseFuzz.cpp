// A player database and an options file with any text inside their
// container: the store must load what it can and never use a bad name.

#include "persist/EncryptedFile.h"
#include "persist/ProfileStore.h"

#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace {

class ScreenHooks : public pelloria::StoreHooks {
public:
    int MixerVolume() override { return 40000; }
    bool GameScreenExists() override { return true; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    static const fs::path folder =
        fs::temp_directory_path() / ("pelloria-fuzz-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "save");
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // The same text serves as the database and as the options of its player.
    const std::string file = pelloria::EncodeEncrypted(text, pelloria::kOptionsKey);
    std::ofstream(folder / "save" / "sv.dat", std::ios::binary) << file;
    ScreenHooks hooks;
    pelloria::ProfileStore store(folder, &hooks);
    if (store.ReadPlayers()) {
        for (const auto& player : store.players) {
            if (!pelloria::IsSafePlayerName(player.name)) {
                std::abort();
            }
        }
    }
    if (auto path = store.OptionsPath(store.current.name)) {
        std::ofstream(*path, std::ios::binary) << file;
    }
    store.ReadOptions();
    const pelloria::Options& o = store.options;
    if (o.fastSpeed < 0 || o.fastSpeed > 8 || o.vibrationVolume < 0 || o.vibrationVolume > 8 ||
        o.level < 0 || o.level > 3 || o.gameType < 0 || o.gameType > 3) {
        std::abort();
    }
    store.scores.SerializeScores();
    return 0;
}
