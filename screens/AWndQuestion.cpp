// The question windows' common part: background, letters, yes and no.

#include "screens/AWndQuestion.h"

#include "packnames/AssetNames.h"
#include "platform/KeyCodes.h"
#include "screens/LargeText.h"

namespace pelloria {

namespace {

namespace names = assetnames;

// Yes and no are centred as a pair: (380 - 2 * 104 - 32) / 2 = 70, so yes stands at 70 and no at
// 206.
constexpr int kButtonWidth = 104;
constexpr int kButtonGap = 32;
constexpr int kButtonY = 194;

} // namespace

AWndQuestion::AWndQuestion(OMainWindow* mainWindow) : ADialog(mainWindow, kWidth, kHeight) {
    auto background = loader_.General(names::kQuestionBackground, 0, 0);
    background->z = kBackgroundDepth;
    background->panel = true;
    AddSprite(std::move(background));
    // The letter sprite is kept as the source of the large letters, not added to the window.
    letterSprite_ = loader_.General(names::kLargeLetters, 0, 0);
    const int left = (kWidth - 2 * kButtonWidth - kButtonGap) / 2;
    yes_ = AddControl(loader_.Button(names::kButtonYes, left, kButtonY, kYesId));
    no_ = AddControl(
        loader_.Button(names::kButtonNo, left + kButtonWidth + kButtonGap, kButtonY, kNoId));
}

// The letters are made from Lines() on every opening, so the text may change from one asking to
// the next.
void AWndQuestion::Open(OEngine** activeSlot) {
    for (const Line& line : Lines()) {
        for (OClip* letter : AddLargeText(*this, *letterSprite_, line.text, line.x, line.y)) {
            letters_.push_back(letter);
        }
    }
    ADialog::Open(activeSlot);
}

// Removing the letters here keeps the next Open from stacking a second set.
void AWndQuestion::Close(int result) {
    for (OClip* letter : letters_) {
        RemoveSprite(letter);
    }
    letters_.clear();
    ADialog::Close(result);
}

void AWndQuestion::OnButtonCommand(OClipControl* control) {
    if (control == yes_) {
        OnYes();
    } else if (control == no_) {
        OnNo();
    }
}

// Escape gives the safe answer, as the no button would.
void AWndQuestion::OnKeyDown(int key, int modifiers) {
    if (key == kKeyEscape) {
        OnNo();
    } else {
        ADialog::OnKeyDown(key, modifiers);
    }
}

} // namespace pelloria
