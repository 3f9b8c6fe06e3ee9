#pragma once

#include "engine/ClpFile.h"

namespace pelloria::assets {

// The game screen's backdrop, clp/mainwnd/0.clp: the framed playing field,
// the launcher, the shelf with the misses indicator and the right panel.
ClpFile Backdrop();

// The sprite fonts clp/alphabet/0..2: pictures 0..9 the digits, 10..35 the
// letters, 36 "-", 37 "?". 0 the label font, 1 the digit font, 2 the names.
ClpFile SpriteFont(int font);

// General pictures made so far (clp/N.clp); see CATALOGUE.md.
bool HasGeneralPicture(int number);
ClpFile GeneralPicture(int number);

// Buttons made so far (clp/buttons/N.clp): three looks each.
bool HasButton(int number);
ClpFile Button(int number);

} // namespace pelloria::assets
