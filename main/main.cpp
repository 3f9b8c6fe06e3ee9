// Pelloria's entry point. Until the game screen and the dialogs exist it
// opens the game's window on the game's backdrop with the intro picture,
// sparkles and music, so that `make run` shows the pack and the engine at
// work. Escape or the close button ends it.

#include "assets/AssetNames.h"
#include "engine/OKillWindowButton.h"
#include "engine/OMainWindow.h"
#include "engine/OMusicPlayer.h"
#include "engine/OSoundPlayer.h"
#include "field/SmallBalls.h"
#include "platform/AudioDevice.h"
#include "platform/PlatformWindow.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

using namespace pelloria;
namespace names = assetnames;

std::string Path(const char* pattern, int number) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, number);
    return text;
}

// A sprite file the game cannot do without.
std::unique_ptr<OClip> Require(const std::string& path) {
    auto clip = std::make_unique<OClip>();
    if (!clip->Load(path)) {
        PlatformWindow::MessageBox("",
                                   "Error: file " + path + " not found. Please reinstall game.");
        std::exit(255);
    }
    return clip;
}

class Welcome : public OKillWindowButton {
public:
    explicit Welcome(OWindow* window) : OKillWindowButton(window, 0, 0, 800, 600) {
        backgroundColour = 0x55CFFD;
        drawMode = kDirtyRectangles;
        AddSprite(Require(names::kBackdropFile).release());
        OClip* intro = Require(names::kIntroFile).release();
        intro->x = 90, intro->y = 45;
        intro->z = -1;
        AddSprite(intro);
    }
    int AmbientLeft() const override { return 40; }
    int AmbientHeight() const override { return 560; }
    void OnKeyDown(int key, int) override {
        if (key == 0x1B) { // Escape
            MainWindow()->Close();
        }
    }
};

} // namespace

int main(int, char**) {
    AudioDevice::Instance().OpenAsync();
    OMainWindow window;
    if (!window.Create("Pelloria", 800, 600)) {
        return 1; // the window said why on standard error
    }
    window.closing = true; // nothing to ask yet: a close request closes

    std::vector<std::unique_ptr<OClip>> particlePictures;
    std::array<const OClip*, 8> pictures{};
    for (int id = 0; id < names::kBallColours; ++id) {
        particlePictures.push_back(Require(Path(names::kParticleFile, id)));
        pictures[id] = particlePictures.back().get();
    }
    SmallBalls particles;
    particles.SetPictures(pictures);
    SetParticles(&particles);

    for (int number = 0; number < 10; ++number) {
        OSoundPlayer::Instance().Load(number, Path("wav/%d.wav", number));
    }
    int track = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("music", error)) {
        if (entry.path().extension() == ".mid" && entry.is_regular_file(error)) {
            OMusicPlayer::Instance().Register(track++, entry.path());
        }
    }
    OMusicPlayer::Instance().SetVolume(3 * 65535 / 9);
    OMusicPlayer::Instance().Play(OMusicPlayer::kRandomTrack);

    Welcome welcome(&window);
    welcome.Open(&ActiveWindow());
    window.ShowAndUpdate();
    const int result = window.Run();
    ActiveWindow() = nullptr;
    SetParticles(nullptr);
    return result;
}
