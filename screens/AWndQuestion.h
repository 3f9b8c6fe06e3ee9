#pragma once

#include "screens/ADialog.h"
#include "screens/DialogParts.h"

#include <memory>
#include <string>
#include <vector>

namespace pelloria {

// A yes/no question written in large sprite letters, two lines over the
// question background, with a yes and a no button. The letters fall into
// place each time the window opens.
class AWndQuestion : public ADialog {
public:
    static constexpr int kWidth = 380;
    static constexpr int kHeight = 260;
    static constexpr int kYesId = 12; // bursts in green
    static constexpr int kNoId = 10;  // bursts in red

    struct Line {
        std::string text;
        int x = 0;
        int y = 0;
    };

    explicit AWndQuestion(OMainWindow* mainWindow);

    void Open(OEngine** activeSlot) override;
    void Close(int result) override;
    void OnButtonCommand(OClipControl* control) override;
    void OnKeyDown(int key, int modifiers) override;
    // The safe answer: a stray Enter does not end anything.
    const OClipControl* FirstKeyFocus() const override { return no_; }

    OClipButton* YesButton() const { return yes_; }
    OClipButton* NoButton() const { return no_; }
    const std::vector<OClip*>& Letters() const { return letters_; }

protected:
    PackLoader loader_{missingFile_};
    virtual std::vector<Line> Lines() = 0;
    virtual void OnYes() = 0;
    virtual void OnNo() = 0;

private:
    std::unique_ptr<OClip> letterSprite_;
    std::vector<OClip*> letters_;
    OClipButton* yes_ = nullptr;
    OClipButton* no_ = nullptr;
};

} // namespace pelloria
