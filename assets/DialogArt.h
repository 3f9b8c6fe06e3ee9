#pragma once

#include "engine/ClpFile.h"

namespace pelloria::assets {

// The dialogs' pictures: backgrounds, mode pictures, check boxes, the
// winner's cup, the name field's caret, their buttons, the scroll buttons
// and the intro. Numbers as in CATALOGUE.md.
bool HasDialogPicture(int number);
ClpFile DialogPicture(int number);
bool HasDialogButton(int number);
ClpFile DialogButton(int number);
// "t_up", "t_down", "t_beg", "t_pol".
ClpFile ScrollButton(int kind); // 0 up, 1 down, 2 to the top, 3 to the bottom
ClpFile IntroPicture();

} // namespace pelloria::assets
