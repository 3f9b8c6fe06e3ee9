/*
 * Drives the clip controls through their hit tests and their key and character handlers. It covers
 * button clicks and looks, check box toggling, edit field limits, filters and caret keys, and the
 * blinking caret layer. MakeClip gives each control a size and one look per listed colour, and
 * currentSequence tells which look is up.
 */
#include "WindowHarness.h"

#include "engine/OClipEdit.h"
#include "platform/KeyCodes.h"

namespace pelloria {
namespace {

using testing::MakeClip;

// A single-look button still arms on a press inside and clicks on a release inside; x 21 misses a
// 20 wide button, and a disabled button refuses the press.
TEST(Controls, AButtonWithoutPressedLookStillClicks) {
    OClipButton button;
    MakeClip(&button, 20, 10, {0x00FF00});
    EXPECT_TRUE(button.PressTest(5, 5));
    EXPECT_TRUE(button.armed);
    EXPECT_TRUE(button.ReleaseTest(5, 5));
    EXPECT_TRUE(button.PressTest(20, 10)); // bounds are inclusive
    EXPECT_FALSE(button.PressTest(21, 5));
    button.disabled = true;
    EXPECT_FALSE(button.PressTest(5, 5));
}

TEST(Controls, PixelExactButtonsIgnoreTransparentCorners) {
    ClpFile file;
    file.images.push_back(testing::SolidImage(10, 10, 0x00FF00, true));
    file.images[0].mask[0] = 255; // the top-left corner is see-through
    file.sequences = {{{0, 0, 0, 0xFF00FF, 0, 0, 0}}};
    OClipButton button;
    ASSERT_TRUE(button.LoadFromMemory(WriteClp(file)));
    button.pixelExact = true;
    // pixelExact makes the hit test read the mask, so the masked corner misses while its neighbour
    // hits.
    EXPECT_FALSE(button.PressTest(0, 0));
    EXPECT_TRUE(button.PressTest(1, 0));
}

// Look 0 is at rest, 1 pressed and 2 hovered; hovering while pressed keeps 1, and leaving returns
// false and shows 0.
TEST(Controls, ButtonLooks) {
    OClipButton button;
    MakeClip(&button, 20, 10, {0x111111, 0x222222, 0x333333});
    EXPECT_TRUE(button.HoverTest(5, 5, false));
    EXPECT_EQ(button.currentSequence, 2);
    button.PressTest(5, 5);
    EXPECT_EQ(button.currentSequence, 1);
    EXPECT_TRUE(button.HoverTest(5, 5, true));
    EXPECT_EQ(button.currentSequence, 1);
    EXPECT_FALSE(button.HoverTest(50, 5, true));
    EXPECT_EQ(button.currentSequence, 0);
}

TEST(Controls, CheckBoxesToggleOnRelease) {
    OClipCheckBox box;
    MakeClip(&box, 16, 16, {1, 2, 3, 4, 5, 6});
    // With six looks, pressed shows 2, checked and hovered shows 5, and Space unchecks the box
    // back to look 0.
    EXPECT_TRUE(box.PressTest(3, 3));
    EXPECT_EQ(box.currentSequence, 2);
    EXPECT_TRUE(box.ReleaseTest(3, 3));
    EXPECT_TRUE(box.checked);
    box.HoverTest(3, 3, false);
    EXPECT_EQ(box.currentSequence, 5);
    box.OnKeyDown(' ', 0);
    EXPECT_FALSE(box.checked);
    EXPECT_EQ(box.currentSequence, 0);

    OClipCheckBox simple; // two looks only
    MakeClip(&simple, 16, 16, {1, 2});
    // With two looks, the release shows look 1, and hovering keeps it there.
    simple.ReleaseTest(3, 3);
    EXPECT_EQ(simple.currentSequence, 1);
    simple.HoverTest(3, 3, false);
    EXPECT_EQ(simple.currentSequence, 1);
}

TEST(Controls, EditFieldsLimitAndCheckWhatIsTyped) {
    OClipEdit edit;
    MakeClip(&edit, 120, 24, {0xFFFFFF});
    edit.ResetTextBox();
    edit.SetFocus(true);
    // Of 300 typed characters only 255 stay, and the view scrolls away from the start.
    for (int i = 0; i < 300; ++i) {
        edit.OnChar('x', 0);
    }
    EXPECT_EQ(edit.Text().size(), 255u); // the 256th is refused
    EXPECT_GT(edit.FirstVisible(), 0);   // the view scrolled with the caret

    OClipEdit hex;
    MakeClip(&hex, 120, 24, {0xFFFFFF});
    hex.hexOnly = true;
    hex.SetFocus(true);
    hex.OnChar('g', 0);
    hex.OnChar('F', 0);
    hex.OnChar('3', 0);
    EXPECT_EQ(hex.Text(), "F3");

    OClipEdit name;
    MakeClip(&name, 120, 24, {0xFFFFFF});
    name.allowedCharacters = "ABCabc-";
    name.SetFocus(true);
    for (char c : std::string("aXb-c/")) {
        name.OnChar(c, 0);
    }
    EXPECT_EQ(name.Text(), "ab-c");
    // The caret goes from 4 to 2, just before the -; A enters there, then Delete takes the - and
    // Backspace the A, leaving abc.
    name.OnKeyDown(kKeyLeft, 0);
    name.OnKeyDown(kKeyLeft, 0);
    name.OnChar('Z', 0); // not allowed
    name.OnChar('A', 0);
    EXPECT_EQ(name.Text(), "abA-c");
    name.OnKeyDown(kKeyDelete, 0); // at the caret
    EXPECT_EQ(name.Text(), "abAc");
    name.OnChar(kKeyBackspace, 0);
    EXPECT_EQ(name.Text(), "abc");
    name.OnKeyDown(kKeyHome, 0);
    EXPECT_EQ(name.Caret(), 0);
    name.OnKeyDown(kKeyEnd, 0);
    EXPECT_EQ(name.Caret(), 3);
}

TEST(Controls, TheCaretBlinksAndLeavesWithTheFocus) {
    OClipEdit edit;
    MakeClip(&edit, 120, 24, {0xFFFFFF});
    edit.textStyle.textColour = 0x000000;
    edit.textStyle.backgroundColour = 0xFFFFFF;
    edit.SetText("hi");
    const std::size_t withoutCaret = edit.layers.size();
    // Focus appends the caret layer; 301 ms of animation change its pixel, and losing the focus
    // removes the layer.
    edit.SetFocus(true);
    ASSERT_EQ(edit.layers.size(), withoutCaret + 1);
    const OBitmap* caret = edit.layers.back();
    const int lit = caret->PixelAt(0, 0);
    edit.Animate(301);
    EXPECT_NE(edit.layers.back()->PixelAt(0, 0), lit);
    edit.SetFocus(false);
    EXPECT_EQ(edit.layers.size(), withoutCaret);
}

} // namespace
} // namespace pelloria
