#include "screens/ADialog.h"

namespace pelloria {

// Centred when it opens: the dialogs are made while the main window still
// has the intro's size.
void ADialog::Open(OEngine** activeSlot) {
    CenterInMainWindow();
    OKillWindowButton::Open(activeSlot);
}

void ADialog::Close(int result) {
    // Otherwise the burst button would act when the dialog next opens.
    if (pending) {
        pendingButton->visible = true;
        pending = false;
        pendingButton = nullptr;
    }
    OKillWindowButton::Close(result);
}

} // namespace pelloria
