#pragma once

#include "engine/OClip.h"
#include "game/GameHost.h"
#include "packnames/AssetNames.h"

#include <array>
#include <memory>
#include <string>

namespace pelloria {

struct GameResources;
struct Options;

// The game screen's pictures: copies of the loaded general pictures, labels
// set in the sprite fonts, and the ball pictures in the player's skins, each
// made once for the skin chosen and again only when the choice changes.
class ScreenPictures {
public:
    ScreenPictures(const GameResources& resources, const Options& options)
        : resources_(resources), options_(options) {}

    // A copy of general picture `index` (sharing its pixels); empty when it
    // was not loaded.
    std::unique_ptr<OClip> Picture(int index) const;
    std::unique_ptr<OClip> NewPicture(GamePicture picture) const;
    // The text in sprite font `font`, on a see-through background.
    std::unique_ptr<OClip> NewLabel(const std::string& text, int font) const;
    // The ball of a colour id in the skin the options choose; null for an
    // id out of range.
    const OClip* BallPicture(int colourId) const;

private:
    const GameResources& resources_;
    const Options& options_;
    // Ball pictures in the player's skins, and the skin each was made for (-1: none yet).
    mutable std::array<std::unique_ptr<OClip>, assetnames::kSkinnedColours> skinned_;
    mutable std::array<int, assetnames::kSkinnedColours> skinnedAs_{-1, -1, -1, -1, -1, -1, -1};
};

} // namespace pelloria
