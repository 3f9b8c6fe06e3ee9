#pragma once

namespace pelloria {

class OClip;

// Fades every frame of a sprite (0 opaque .. 255 gone).
void SetClipTransparency(OClip& clip, int transparency);

} // namespace pelloria
