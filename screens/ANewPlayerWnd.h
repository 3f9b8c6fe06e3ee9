#pragma once

#include "screens/ADialog.h"
#include "screens/AWndKeyboard.h"
#include "screens/PlayerLinks.h"

#include <memory>
#include <string>
#include <vector>

namespace pelloria {

class EnterFieldClp;

// Creates a player or changes a player's photo: the name in sprite letters,
// a row of photos from PHOTO/ that two arrows turn, accept and cancel.
class ANewPlayerWnd : public ADialog {
public:
    static constexpr int kWidth = 680;
    static constexpr int kHeight = 400;
    static constexpr int kFieldX = 227, kFieldY = 120, kFieldWidth = 410, kFieldHeight = 23;
    static constexpr int kLongestName = 11;
    static constexpr int kShownPhotos = 5;
    static constexpr int kAcceptId = 12; // bursts green
    static constexpr int kCancelId = 10; // bursts red
    static constexpr int kLeftId = 1;
    static constexpr int kRightId = 2;
    static constexpr int kKeyboardId = 3;

    ANewPlayerWnd(OMainWindow* mainWindow, PlayerLinks links);
    ~ANewPlayerWnd() override;

    // Run when cancel closes the window: the pick window comes back.
    std::function<void(OEngine** activeSlot)> onCancel;

    void SetNameToEdit(const std::string& name) { nameToEdit_ = name; }
    void Open(OEngine** activeSlot) override;
    void OnButtonCommand(OClipControl* control) override;
    void OnKeyDown(int key, int modifiers) override;
    void OnAnswer(int question, int answer);

    void Accept();
    void Cancel();
    // Turns the photo row: +1 moves the first photo to the end.
    void Rotate(int by);

    EnterFieldClp& NameField() { return *field_; }
    const OClip& NameLabel() const { return *nameLabel_; }
    const std::vector<std::string>& Photos() const { return photos_; }
    std::string ChosenPhoto() const;
    // The line that opens the on-screen keyboard, and the keyboard.
    OClipControl* KeyboardLine() const { return keyboardLine_; }
    AWndKeyboard& Keyboard() { return keyboard_; }
    OClipControl* AcceptButton() const { return accept_; }
    // The answer shown when no player may be added, or null.
    const OClip* Refusal() const { return refusal_; }

private:
    void ShowPhotos();
    void SwitchTo(const std::string& name);
    // The list is full: the window says so and stays open.
    void RefuseNewPlayer();

    PlayerLinks links_;
    OEngine** slot_ = nullptr;
    std::string nameToEdit_;
    std::string pendingName_; // waits for the answer to the new-game question
    EnterFieldClp* field_ = nullptr;
    const OClip* nameLabel_ = nullptr;
    OClip* refusal_ = nullptr;
    std::vector<std::string> photos_;
    std::vector<std::unique_ptr<OBitmap>> pictures_; // beside photos_
    std::vector<OClip*> photoSprites_;
    OClipControl* keyboardLine_ = nullptr;
    OClipControl* accept_ = nullptr;
    AWndKeyboard keyboard_;
};

} // namespace pelloria
