/*
 * Opens the audio device, then builds an 800x600 window that steps every 10 ms and fills it with
 * whichever ball, particle and backdrop pictures and sound effects load from the current folder.
 * The particle system is lent to the window's context, and the destructor takes that pointer back.
 * BoardScreen runs the caller's beforeTick hook ahead of the engine's own tick and passes sprite
 * arrivals to onArrived. Show paints a screen's background, puts a copy of the backdrop under it
 * and opens it in the window.
 */
#include "tools/board/BoardWatch.h"

#include "engine/EngineContext.h"
#include "engine/OSoundPlayer.h"
#include "packnames/AssetNames.h"
#include "platform/AudioDevice.h"
#include "platform/KeyCodes.h"

#include <array>
#include <string>

namespace pelloria {

namespace {

constexpr int kFrameMs = 10;
constexpr int kBackgroundColour = 0x55CFFD;

// The picture at `path`, or null when the folder does not hold it.
std::unique_ptr<OClip> LoadOptional(const std::string& path) {
    auto clip = std::make_unique<OClip>();
    return clip->Load(path) ? std::move(clip) : nullptr;
}

} // namespace

void BoardScreen::Tick(int elapsedMs) {
    // The hook runs first, so the board has moved before the engine draws this frame.
    if (beforeTick) {
        beforeTick(elapsedMs);
    }
    OEngine::Tick(elapsedMs);
}

void BoardScreen::OnSpriteArrived(OClip* sprite) {
    if (onArrived) {
        onArrived(sprite);
    }
}

void BoardScreen::OnKeyDown(int key, int) {
    if (key == kKeyEscape && MainWindow()) {
        MainWindow()->Close();
    }
}

BoardWindow::BoardWindow() {
    AudioDevice::Instance().OpenAsync();
    window_.SetFrameInterval(kFrameMs);
    created_ = window_.Create("Pelloria board", 800, 600);
    window_.closing = true; // nothing to ask: a close request closes
    // Colours whose particle picture is missing keep a null slot; the particle system gets the
    // whole set once, after the loop.
    std::array<const OClip*, 8> pictures{};
    for (int id = 0; id < assetnames::kBallColours; ++id) {
        balls_.push_back(LoadOptional(assetnames::FileName(assetnames::kBallFile, id)));
        particlePictures_.push_back(
            LoadOptional(assetnames::FileName(assetnames::kParticleFile, id)));
        // Only a borrowed pointer: particlePictures_ keeps ownership for the window's lifetime.
        pictures[id] = particlePictures_.back().get();
    }
    backdrop_ = LoadOptional(assetnames::kBackdropFile);
    particles_.SetPictures(pictures);
    window_.Context().particles = &particles_;
    for (int number = 0; number < assetnames::kSoundEffects; ++number) {
        OSoundPlayer::Instance().Load(number, assetnames::FileName(assetnames::kSoundFile, number));
    }
    if (created_) {
        window_.ShowAndUpdate();
    }
}

BoardWindow::~BoardWindow() {
    // particles_ is declared after window_, so it is destroyed first; clearing these pointers
    // keeps the context from holding addresses of members being torn down.
    window_.Context().activeWindow = nullptr;
    window_.Context().particles = nullptr;
}

const OClip* BoardWindow::BallPicture(int slot) const {
    // A negative slot or one past the loaded list gives null, and so does a loaded slot whose
    // picture was missing.
    return slot >= 0 && slot < static_cast<int>(balls_.size()) ? balls_[slot].get() : nullptr;
}

void BoardWindow::Show(BoardScreen& screen) {
    screen.backgroundColour = kBackgroundColour;
    if (backdrop_) {
        // The screen takes a copy, so the window keeps its own backdrop for later Show calls.
        auto backdrop = std::make_unique<OClip>(*backdrop_);
        backdrop->z = 1000; // under everything
        screen.AddSprite(std::move(backdrop));
    }
    screen.Open(&window_.Context().activeWindow);
}

} // namespace pelloria
