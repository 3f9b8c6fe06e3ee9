#include "screens/ADialog.h"

namespace pelloria {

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
