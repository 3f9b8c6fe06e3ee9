/*
 * Lays out the player's card. Show removes the earlier name and photo sprites and loads the JPEG
 * photo if a path is given. The photo is shrunk into a box at the card's top centre, and the name
 * label is centred in the space left below it. The name is drawn in the name font; FittedLabel
 * swaps in smaller bold white text, cut short with an ellipsis if need be, when that is too wide
 * for the card.
 */
#include "game/PlayerCard.h"

#include "engine/OEngine.h"
#include "engine/SpriteText.h"
#include "game/ScreenPictures.h"
#include "packnames/AssetNames.h"

#include <algorithm>
#include <utility>

namespace pelloria {

namespace {

constexpr int kMargin = 4;

// The photo shrunk to its place on the card, proportions kept.
std::unique_ptr<OBitmap> FitPhoto(const OBitmap& photo) {
    constexpr int kMaxWidth = 110, kMaxHeight = 124;
    // The scale is the smaller of the two box ratios, capped at 1 so a small photo is never
    // enlarged. For example, a 220 by 124 photo gives min(1, 0.5, 1.0) = 0.5, which fits it to 110
    // by 62. The max(..., 1) keeps a zero-sized bitmap from dividing by zero.
    const double scale = std::min({1.0, double(kMaxWidth) / std::max(photo.Width(), 1),
                                   double(kMaxHeight) / std::max(photo.Height(), 1)});
    const int width = std::max(1, static_cast<int>(photo.Width() * scale));
    const int height = std::max(1, static_cast<int>(photo.Height() * scale));
    auto fitted = std::make_unique<OBitmap>(width, height);
    fitted->Label("player photographs");
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Each fitted pixel takes the source pixel at its own coordinates divided by the
            // scale, the nearest one without blending.
            fitted->SetPixel(
                x, y, photo.PixelAt(static_cast<int>(x / scale), static_cast<int>(y / scale)));
        }
    }
    return fitted;
}

} // namespace

void PlayerCard::Show(std::string name, std::filesystem::path photo) {
    name_ = std::move(name);
    photo_ = std::move(photo);
    // Both sprites are removed and their pointers cleared first. A photo that then fails to load
    // leaves photoSprite_ null, so the name is placed from the card's top.
    for (OClip** sprite : {&nameSprite_, &photoSprite_}) {
        if (*sprite) {
            screen_.RemoveSprite(*sprite);
            *sprite = nullptr;
        }
    }
    OBitmap loaded;
    if (!photo_.empty() && loaded.LoadJpegFile(photo_)) {
        auto clip = std::make_unique<OClip>();
        clip->AddFrame(FitPhoto(loaded));
        clip->x = kCentreX - clip->width / 2;
        clip->y = kPlace.top + kMargin;
        clip->z = depth_;
        photoSprite_ = screen_.AddSprite(std::move(clip));
    }
    std::unique_ptr<OClip> label = NameLabel(name_);
    label->x = kCentreX - label->width / 2;
    // The name is centred vertically between the photo's bottom (or the card's top when there is
    // no photo) and the card's bottom.
    const int top =
        photoSprite_ ? static_cast<int>(photoSprite_->y) + photoSprite_->height : kPlace.top;
    label->y = top + (kPlace.bottom - top - label->height) / 2;
    label->z = depth_;
    nameSprite_ = screen_.AddSprite(std::move(label));
}

std::unique_ptr<OClip> PlayerCard::NameLabel(const std::string& name) const {
    constexpr int kWidest = kPlace.right - kPlace.left - 2 * kMargin;
    return FittedLabel(pictures_.NewLabel(name, assetnames::kNameFont), name, kWidest);
}

std::unique_ptr<OClip> FittedLabel(std::unique_ptr<OClip> label, const std::string& name,
                                   int widest) {
    if (label->width <= widest) {
        return label;
    }
    TextStyle style;
    style.textColour = 0xFFFFFF;
    style.flags = TextStyle::kBold;
    std::unique_ptr<OBitmap> text;
    // Sizes are tried from 13 points down to 6. If none fits, text keeps the 6-point picture and
    // the cutting loop below takes over.
    for (style.points = 13; style.points >= 6; --style.points) {
        text = TextPicture(name, style);
        if (text->Width() <= widest) {
            break;
        }
    }
    // Names typed in the game always fit by now; one from an edited player
    // file may not, and is cut short rather than spill off the panel.
    for (std::string cut = name; text->Width() > widest && !cut.empty();) {
        // Trailing UTF-8 continuation bytes (10xxxxxx) go first, then the lead byte on the next
        // line, so a multi-byte character is never split.
        while ((static_cast<unsigned char>(cut.back()) & 0xC0) == 0x80 && cut.size() > 1) {
            cut.pop_back(); // a whole character at a time
        }
        cut.pop_back();
        // Each cut re-renders with an ellipsis. The loop ends once the text fits, or once the name
        // is used up, which leaves the ellipsis alone.
        text = TextPicture(cut + "\u2026", style);
    }
    label = std::make_unique<OClip>();
    label->AddFrame(std::move(text));
    return label;
}

} // namespace pelloria
