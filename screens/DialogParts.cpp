// Pieces the small dialogs share: loading, check boxes, faded looks, labels.

#include "screens/DialogParts.h"

#include "packnames/AssetNames.h"
#include "screens/PackFile.h"

namespace pelloria {

namespace {

constexpr int kFadedTransparency = 150; // of 255
constexpr int kLabelColour = 0x123A5A;
constexpr int kLabelShadow = 0xFFFFFF;
constexpr int kLabelKey = 0x010203; // a colour no label uses, see-through

// Sets the offset on every frame and recurses into every sub-clip, so nested sequences fade
// together with the sprite.
void ForEachPicture(OClip& sprite, int transparency) {
    for (const auto& frame : sprite.Frames()) {
        frame->transparencyOffset = transparency;
    }
    for (const auto& sequence : sprite.SubClips()) {
        ForEachPicture(*sequence, transparency);
    }
}

} // namespace

std::unique_ptr<OClip> PackLoader::General(int number, int x, int y) {
    // A file that fails to load still yields a positioned clip; only the first failing path is
    // recorded.
    auto clip = Load<OClip>(PackFile(assetnames::kGeneralFile, number), x, y);
    clip->stopped = true; // pictures of several frames show the frame they are given
    return clip;
}

std::unique_ptr<OClipButton> PackLoader::Button(int number, int x, int y, int id) {
    return Load<OClipButton>(PackFile(assetnames::kButtonFile, number), x, y, id);
}

// armed is reset on every press, so it is true only while a click that began inside the box is
// held.
bool ADialogCheckBox::PressTest(int px, int py) {
    const bool inside = OClipCheckBox::PressTest(px, py);
    armed = inside;
    return inside;
}

bool ADialogCheckBox::ReleaseTest(int px, int py) {
    // A release with no press of its own only updates hover and never toggles the box.
    if (!armed) {
        HoverTest(px, py, false);
        return false;
    }
    return OClipCheckBox::ReleaseTest(px, py);
}

void ADialogCheckBox::SetChecked(bool on) {
    if (on) {
        OClipCheckBox::SetChecked();
    } else {
        SetUnchecked();
    }
}

void SetFaded(OClip& sprite, bool faded) {
    // Fading uses an offset of 150 of 255, and 0 restores the pictures; needsRedraw makes the
    // change show at once.
    ForEachPicture(sprite, faded ? kFadedTransparency : 0);
    sprite.needsRedraw = true;
}

std::unique_ptr<AScrollText> MakeLabel(const std::string& text, int x, int y, int width, int height,
                                       int size, bool wraps) {
    const TextStyle style = MakeTextStyle(kLabelColour, kLabelKey, 1, size, "Arial");
    // The text gets the <sh> prefix so it is drawn with the white shadow; wraps picks kAlignLeft,
    // otherwise kAlignLeftClip.
    return std::make_unique<AScrollText>(&style, x, y, width, height, "<sh>" + text,
                                         wraps ? kAlignLeft : kAlignLeftClip, true, kLabelShadow);
}

} // namespace pelloria
