#pragma once

#include "platform/PixelRect.h"

#include <filesystem>
#include <memory>
#include <string>

namespace pelloria {

class OClip;
class OEngine;
class ScreenPictures;

// The player's card on the game screen's right-hand panel: the photograph,
// shrunk to fit, and the name under it.
class PlayerCard {
public:
    static constexpr PixelRect kPlace{612, 392, 758, 548};
    static constexpr int kCentreX = (kPlace.left + kPlace.right) / 2;

    // The card's sprites go onto `screen` at `depth`.
    PlayerCard(OEngine& screen, const ScreenPictures& pictures, int depth)
        : screen_(screen), pictures_(pictures), depth_(depth) {}

    // Shows this player in place of the one before; an empty or unreadable
    // photo leaves the name alone on the card.
    void Show(std::string name, std::filesystem::path photo);

    const std::string& Name() const { return name_; }
    const std::filesystem::path& Photo() const { return photo_; }
    const OClip* NameSprite() const { return nameSprite_; }
    const OClip* PhotoSprite() const { return photoSprite_; }

private:
    std::unique_ptr<OClip> NameLabel(const std::string& name) const;

    OEngine& screen_;
    const ScreenPictures& pictures_;
    int depth_;
    std::string name_;
    std::filesystem::path photo_;
    OClip* nameSprite_ = nullptr;
    OClip* photoSprite_ = nullptr;
};

// `label` (the name in the name font) when it is at most `widest` pixels
// wide; else the name in plain text small enough, cut short if need be.
std::unique_ptr<OClip> FittedLabel(std::unique_ptr<OClip> label, const std::string& name,
                                   int widest);

} // namespace pelloria
