#pragma once

namespace pelloria {

class OClip;

// A plain disc of colour id 0..7 that grows from a speck at frame 0 to the
// full ball at frame 14 and holds there: what the board's view draws when
// its game has no ball pictures (tools and tests).
const OClip& PlainBallPicture(int colourId);

} // namespace pelloria
