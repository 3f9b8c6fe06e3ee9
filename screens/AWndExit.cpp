// The exit question.

#include "screens/AWndExit.h"

#include "engine/OMainWindow.h"

namespace pelloria {

void AWndExit::OnYes() {
    Close(0);
    if (quit) {
        quit();
    } else if (MainWindow()) {
        MainWindow()->OnCloseRequest();
    }
}

} // namespace pelloria
