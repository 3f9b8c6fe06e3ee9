#pragma once

#include "engine/OClipControl.h"
#include "engine/OEngine.h"
#include "screens/AScrollText.h"

#include <memory>
#include <string>

namespace pelloria {

// Loads the dialogs' sprite files from the game's folder and remembers the
// first that failed, for the start to report.
class PackLoader {
public:
    explicit PackLoader(std::string& missing) : missingFile(missing) {}

    template <typename Clip>
    std::unique_ptr<Clip> Load(const std::string& path, int x, int y, int id = 0) {
        auto clip = std::make_unique<Clip>();
        if (!clip->Load(path) && missingFile.empty()) {
            missingFile = path;
        }
        clip->x = x, clip->y = y;
        clip->id = id;
        return clip;
    }
    std::unique_ptr<OClip> General(int number, int x, int y);
    std::unique_ptr<OClipButton> Button(int number, int x, int y, int id);

    std::string& missingFile; // the dialog's
};

// A check box that changes only on a click that began on it, so that the
// window hears of every change through OnControlClick.
class ADialogCheckBox : public OClipCheckBox {
public:
    using OClipCheckBox::OClipCheckBox;
    bool PressTest(int x, int y) override;
    bool ReleaseTest(int x, int y) override;
    void SetChecked(bool on);
};

// Draws every picture of the sprite half see-through (or whole again).
void SetFaded(OClip& sprite, bool faded);

// A line of plain text on a dialog, left-aligned in a box of the given size;
// with `wraps` a longer text goes on in the lines below.
std::unique_ptr<AScrollText> MakeLabel(const std::string& text, int x, int y, int width, int height,
                                       int size = 14, bool wraps = false);

} // namespace pelloria
