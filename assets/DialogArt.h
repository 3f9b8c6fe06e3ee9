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
// "t_up" and "t_down": round arrow buttons of three looks.
ClpFile ScrollButton(int kind); // 0 up, 1 down
// "t_beg", the scroll bar's knob, and "t_pol", the groove it runs in.
ClpFile ScrollThumb();
ClpFile ScrollGroove();
ClpFile IntroPicture();

} // namespace pelloria::assets
