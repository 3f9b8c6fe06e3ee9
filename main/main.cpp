// Pelloria's entry point. Until the game screen and the dialogs exist it
// opens the game's window on the game's backdrop with the intro picture,
// sparkles and music, so that `make run` shows the pack and the engine at
// work. Escape or the close button ends it.

#include "assets/AssetNames.h"
#include "engine/OKillWindowButton.h"
#include "engine/OMainWindow.h"
#include "engine/OMusicPlayer.h"
#include "engine/OSoundPlayer.h"
#include "engine/RequiredFiles.h"
#include "field/SmallBalls.h"
#include "persist/Options.h"
#include "platform/AudioDevice.h"
#include "platform/KeyCodes.h"
#include "platform/PlatformWindow.h"

#include <array>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

using namespace pelloria;
namespace names = assetnames;

// A sprite file the game cannot do without: missing or damaged, the game ends.
std::unique_ptr<OClip> Require(const std::string& path) {
    std::unique_ptr<OClip> clip = LoadRequiredClip(path);
    if (!clip) {
        PlatformWindow::MessageBox("", MissingFileMessage(path));
        std::exit(255);
    }
    return clip;
}

// Back at the front: the music plays on, at the player's volumes.
void ResumeAudio(const Options& options) {
    if (options.musicOn && options.musicVolume != 0) {
        OMusicPlayer::Instance().Resume();
    }
    if (options.soundVolume != -1 && options.musicVolume != -1) {
        OSoundPlayer::Instance().SetVolume(VolumeToPlayerScale(options.soundVolume));
        OMusicPlayer::Instance().SetVolume(VolumeToPlayerScale(options.musicVolume));
    }
}

class Welcome : public OKillWindowButton {
public:
    explicit Welcome(OMainWindow* window) : OKillWindowButton(window, 0, 0, 800, 600) {
        backgroundColour = 0x55CFFD;
        drawMode = kDirtyRectangles;
        AddSprite(Require(names::kBackdropFile));
        std::unique_ptr<OClip> intro = Require(names::kIntroFile);
        intro->x = 90, intro->y = 45;
        intro->z = -1;
        AddSprite(std::move(intro));
    }
    int AmbientLeft() const override { return 40; }
    int AmbientHeight() const override { return 560; }
    void OnKeyDown(int key, int) override {
        if (key == kKeyEscape) {
            MainWindow()->Close();
        }
    }
};

} // namespace

int main(int, char**) {
    AudioDevice::Instance().OpenAsync();
    const Options options; // the defaults until the players' files are read
    OMainWindow window;
    window.onActivate = [&options] { ResumeAudio(options); };
    if (!window.Create("Pelloria", 800, 600)) {
        return 1; // the window said why on standard error
    }
    window.closing = true; // nothing to ask yet: a close request closes

    std::vector<std::unique_ptr<OClip>> particlePictures;
    std::array<const OClip*, names::kBallColours> pictures{};
    for (int id = 0; id < names::kBallColours; ++id) {
        particlePictures.push_back(Require(names::FileName(names::kParticleFile, id)));
        pictures[id] = particlePictures.back().get();
    }
    SmallBalls particles;
    particles.SetPictures(pictures);
    window.Context().particles = &particles;

    for (int number = 0; number < names::kSoundEffects; ++number) {
        OSoundPlayer::Instance().Load(number, names::FileName(names::kSoundFile, number));
    }
    int track = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(names::kMusicFolder, error)) {
        if (entry.path().extension() == names::kMusicExtension && entry.is_regular_file(error)) {
            OMusicPlayer::Instance().Register(track++, entry.path());
        }
    }
    OMusicPlayer::Instance().SetVolume(VolumeToPlayerScale(options.musicVolume));
    OMusicPlayer::Instance().Play(OMusicPlayer::kRandomTrack);

    Welcome welcome(&window);
    welcome.Open(&window.Context().activeWindow);
    window.ShowAndUpdate();
    return window.Run();
}
