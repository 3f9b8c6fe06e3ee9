/*
 * Builds a copy of a ball picture whose resting sequences all show one picture from a skin sheet.
 * The growing sequence's full-ball frame and every frame of the glint and wobble sequences are
 * replaced, and any other sequence stays as copied.
 */
#include "game/BallSkins.h"

#include "packnames/AssetNames.h"

namespace pelloria {

namespace {

// The sequences of a ball picture that show the whole ball at rest.
constexpr int kGrowing = 0;
constexpr int kGlint = 1;
constexpr int kWobble = 2;

} // namespace

std::unique_ptr<OClip> SkinnedBall(const OClip& ball, const OClip& skins, int skin) {
    // A ball with no sequences also gives null.
    if (skin < 0 || skin >= static_cast<int>(skins.Frames().size()) || ball.SubClips().empty()) {
        return nullptr;
    }
    const OBitmap& picture = *skins.Frames()[skin];
    auto skinned = std::make_unique<OClip>(ball);
    skinned->ReplaceFrame(kGrowing, assetnames::kBallFullFrame, picture);
    for (int sequence : {kGlint, kWobble}) {
        // A ball with fewer sequences has only the ones it has replaced.
        if (sequence < static_cast<int>(ball.SubClips().size())) {
            const int frames = static_cast<int>(ball.SubClips()[sequence]->Frames().size());
            for (int frame = 0; frame < frames; ++frame) {
                skinned->ReplaceFrame(sequence, frame, picture);
            }
        }
    }
    return skinned;
}

} // namespace pelloria
