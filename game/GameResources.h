#pragma once

#include "engine/OClip.h"
#include "packnames/AssetNames.h"

#include <array>
#include <memory>

namespace pelloria {

// The sprite tables loaded once at start and kept for the whole run; the
// screens copy their sprites from them (copies share the pixels).
struct GameResources {
    static constexpr int kGeneralPictures = assetnames::kLastGeneralPicture + 1;
    static constexpr int kButtons = 36;

    std::array<std::unique_ptr<OClip>, assetnames::kFonts> fonts;
    std::array<std::unique_ptr<OClip>, assetnames::kBallColours> particleBalls;
    std::array<std::unique_ptr<OClip>, assetnames::kBallColours> balls;
    std::array<std::unique_ptr<OClip>, assetnames::kSkinnedColours> skins;
    std::array<std::unique_ptr<OClip>, assetnames::kSkinnedColours> skinShadows;
    std::unique_ptr<OClip> backdrop;
    std::array<std::unique_ptr<OClip>, kGeneralPictures> general;
    std::array<std::unique_ptr<OClip>, kButtons> buttons;
};

} // namespace pelloria
