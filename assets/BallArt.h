#pragma once

#include "engine/ClpFile.h"
#include "packnames/AssetNames.h"

namespace pelloria::assets {

// Colour ids (assetnames::kRed ...) 0..5 are the six hues, 6 the black ball,
// 7 the white sparkle.
inline constexpr int kSkinsPerColour = assetnames::kSkinCount; // classic, symbol, marble, jelly

// clp/ball/N.clp: the ball of colour id N; sequence 0 grows over frames
// 0..14 (14 is the full ball), 1 shines, 2 wobbles, 3 is the rocket.
ClpFile BallSprite(int colourId);
// clp/ball/Nd.clp: the particle of colour id N, frames 0..14 from a speck to
// 16 pixels, centred in 16 x 16.
ClpFile ParticleSprite(int colourId);
// clp/skins/N.clp and clp/skins/Ns.clp: the looks of colour N and their
// shadows, one image (and frame) per skin.
ClpFile SkinSprite(int colourId);
ClpFile SkinShadowSprite(int colourId);

// The game's icon: three balls of the board, red over blue and yellow, with
// their shadows, filling a `size` x `size` square.
ClpImage IconImage(int size);

} // namespace pelloria::assets
