/*
 * Makes the game screen's pictures from the loaded resources. Picture and NewPicture build a new
 * OClip from a general resource, or an empty clip when that resource is absent. NewLabel lays a
 * font's letter frames side by side in one new one-frame bitmap. BallPicture returns a ball's
 * clip; for the skinned colours it is one made from the plain clip and the skin chosen in the
 * options, kept per colour and rebuilt when that choice changes.
 */
#include "game/ScreenPictures.h"

#include "engine/SpriteText.h"
#include "game/BallSkins.h"
#include "game/GameResources.h"
#include "game/ModePlay.h"
#include "persist/Options.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace pelloria {

namespace names = assetnames;

namespace {

constexpr int kLabelKey = 0x010101; // the labels' see-through colour

// Null for an index outside the clip's frames, so a letter the font lacks is measured as a gap
// instead.
const OBitmap* FramePicture(const OClip& clip, int index) {
    const auto& frames = clip.Frames();
    return index >= 0 && index < static_cast<int>(frames.size()) ? frames[index].get() : nullptr;
}

} // namespace

std::unique_ptr<OClip> ScreenPictures::Picture(int index) const {
    const auto& source = resources_.general[index];
    return source ? std::make_unique<OClip>(*source) : std::make_unique<OClip>();
}

std::unique_ptr<OClip> ScreenPictures::NewPicture(GamePicture picture) const {
    switch (picture) {
    case GamePicture::kScoreDigit: {
        // A digit shows the frame it is set to; it never runs on by itself.
        auto digit = Picture(names::kScoreDigits);
        digit->stopped = true;
        return digit;
    }
    case GamePicture::kPauseSign: return Picture(names::kPauseSign);
    case GamePicture::kYouWinBanner: return Picture(names::kBannerYouWin);
    case GamePicture::kGameOverBanner: return Picture(names::kBannerGameOver);
    case GamePicture::kIndicatorSlot: return Picture(names::kIndicatorSlot);
    case GamePicture::kIndicatorBall: return Picture(names::kIndicatorBall);
    case GamePicture::kModeTitle: return Picture(PlayOf(options_.gameType).titlePicture);
    case GamePicture::kVersusTitle: return Picture(PlayOf(kVersus).titlePicture);
    }
    return std::make_unique<OClip>();
}

std::unique_ptr<OClip> ScreenPictures::NewLabel(const std::string& text, int font) const {
    const OClip* letters =
        font >= 0 && font < names::kFonts ? resources_.fonts[font].get() : nullptr;
    int width = 0, height = 0;
    std::vector<std::pair<const OBitmap*, int>> placed;
    for (char32_t ch : DecodeUtf8(text)) {
        const OBitmap* picture = letters ? FramePicture(*letters, SpriteFontPicture(ch)) : nullptr;
        const OBitmap* measure = letters ? FramePicture(*letters, 0) : nullptr;
        if (picture) {
            placed.emplace_back(picture, width);
            height = std::max(height, picture->Height());
            // Neighbouring letters overlap by two pixels: widths 10 and 12 place the second at 8
            // and end at 18, and the bitmap below gets 18 + 2 = 20.
            width += picture->Width() - 2;
        } else if (measure) {
            // A character without its own picture becomes a gap half as wide as the font's first
            // frame.
            width += measure->Width() / 2;
        }
    }
    auto clip = std::make_unique<OClip>();
    // At least 1 by 1, so an empty text or a missing font still makes a bitmap.
    auto bitmap =
        std::make_unique<OBitmap>(std::max(width + 2, 1), std::max(height, 1), nullptr, kLabelKey);
    bitmap->Label("the screen's labels");
    for (const auto& [picture, at] : placed) {
        bitmap->DrawKeyed(picture, at, 0);
    }
    bitmap->SetColourKey(kLabelKey);
    clip->AddFrame(std::move(bitmap));
    return clip;
}

const OClip* ScreenPictures::BallPicture(int colourId) const {
    if (colourId < 0 || colourId >= names::kBallColours) {
        return nullptr;
    }
    const OClip* plain = resources_.balls[colourId].get();
    if (colourId >= names::kSkinnedColours || !plain || !resources_.skins[colourId]) {
        return plain;
    }
    // The skin chosen in the options, made once for each choice.
    const int skin = ShownSkin(options_, colourId);
    // Rebuilt only when the options' skin for this colour differs from the one last made.
    if (skinnedAs_[colourId] != skin) {
        skinned_[colourId] = SkinnedBall(*plain, *resources_.skins[colourId], skin);
        skinnedAs_[colourId] = skin;
    }
    // Falls back to the plain ball when no skinned one could be made.
    return skinned_[colourId] ? skinned_[colourId].get() : plain;
}

} // namespace pelloria
