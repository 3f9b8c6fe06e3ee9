// The exit question.

#include "screens/AWndExit.h"

#include "engine/OMainWindow.h"
#include "screens/AScrollString.h"

namespace pelloria {

namespace {
constexpr int kNoteY = 162; // under the letters, over the buttons
} // namespace

void AWndExit::Open(OEngine** activeSlot) {
    // Any line from an earlier opening is dropped first, so an emptied note leaves nothing on
    // screen.
    Drop(noteLine_);
    if (!note_.empty()) {
        const TextStyle style = MakeTextStyle(0x123A5A, 0x000000, TextStyle::kBold, 13, "Arial");
        noteLine_ = AddSystemText(note_, style, 0, kNoteY);
        // The line is centred: x is half the width left beside it.
        noteLine_->x = (kWidth - noteLine_->width) / 2;
    }
    AWndQuestion::Open(activeSlot);
}

void AWndExit::Close(int result) {
    Drop(noteLine_);
    AWndQuestion::Close(result);
}

void AWndExit::OnYes() {
    // The question closes with result 0 before the program is ended or the main window is asked to
    // close.
    Close(0);
    if (quit) {
        quit();
    } else if (MainWindow()) {
        MainWindow()->OnCloseRequest();
    }
}

} // namespace pelloria
