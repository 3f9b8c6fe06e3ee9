#pragma once

#include "engine/OClip.h"

#include <memory>

namespace pelloria {

// A ball picture in a skin: the full-size ball, its glint and its wobble show the skin's
// picture, so a resting ball carries the skin's symbol; the growing speck and the rocket stay.
// Null when `skins` has no picture number `skin` (the ball keeps its own picture then).
std::unique_ptr<OClip> SkinnedBall(const OClip& ball, const OClip& skins, int skin);

} // namespace pelloria
