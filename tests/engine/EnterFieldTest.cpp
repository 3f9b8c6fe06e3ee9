#include "engine/EnterField.h"
#include "WindowHarness.h"
#include "engine/EnterFieldClp.h"
#include "platform/KeyCodes.h"
#include "platform/PlatformWindow.h"

#include <gtest/gtest.h>

namespace pelloria {
namespace {

constexpr const char* kNameCharacters =
    "qwertyuiopasdfghjklzxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM1234567890-";

EnterField NameField(const std::string& text = "") {
    EnterField field;
    field.allowedCharacters = kNameCharacters;
    field.maxLength = 11;
    field.SetText(text);
    return field;
}

void Type(EnterField& field, const std::string& text) {
    for (char c : text) {
        field.HandleChar(static_cast<unsigned char>(c));
    }
}

TEST(EnterFieldTest, TypedCharactersKeepToTheAllowedOnesAndTheLength) {
    EnterField field = NameField();
    Type(field, "Ann a_b\x09?\xE9-7");
    EXPECT_EQ(field.GetText(), "Annab-7");
    int toldFull = 0;
    field.onFull = [&toldFull] { ++toldFull; };
    Type(field, "xyzw");
    EXPECT_EQ(toldFull, 0);
    Type(field, "v");
    EXPECT_EQ(field.GetText(), "Annab-7xyzw"); // the twelfth is refused
    EXPECT_EQ(toldFull, 1) << "and the player is told";
    EXPECT_FALSE(field.InsertChar('q'));
    Type(field, "?");
    EXPECT_EQ(toldFull, 2) << "a character never allowed is not a full field's";
    field.InsertText("qq");
    EXPECT_EQ(toldFull, 3) << "a paste cut short tells too";
    // A field without limits takes every character from 32 to 255, bytes
    // above 127 arriving negative included.
    EnterField free;
    free.HandleChar(' ');
    free.HandleChar(static_cast<signed char>('\xE9'));
    free.HandleChar(31);
    EXPECT_EQ(free.GetText(), " \xE9");
}

TEST(EnterFieldTest, EditingKeysMoveDeleteAndSelect) {
    EnterField field = NameField("ABCDE");
    struct Step {
        int key;
        int modifiers;
        int ch; // a character instead of a key when not 0
        std::string text;
        int caret;
        std::string selected;
    };
    const Step steps[] = {
        {kKeyLeft, 0, 0, "ABCDE", 4, ""},
        {kKeyLeft, kModShift, 0, "ABCDE", 3, "D"},
        {kKeyLeft, kModShift, 0, "ABCDE", 2, "CD"},
        {0, 0, 'x', "ABxE", 3, ""}, // typing replaces the selection
        {kKeyHome, 0, 0, "ABxE", 0, ""},
        {kKeyDelete, 0, 0, "BxE", 0, ""},
        {0, 0, 8, "BxE", 0, ""}, // Backspace at the start does nothing
        {kKeyEnd, 0, 0, "BxE", 3, ""},
        {0, 0, 8, "Bx", 2, ""},
        {kKeyRight, 0, 0, "Bx", 2, ""},
        {kKeyHome, kModShift, 0, "Bx", 0, "Bx"},
        {kKeyDelete, 0, 0, "", 0, ""},
    };
    for (const Step& step : steps) {
        if (step.ch) {
            field.HandleChar(step.ch);
        } else {
            EXPECT_TRUE(field.HandleKey(step.key, step.modifiers));
        }
        EXPECT_EQ(field.GetText(), step.text);
        EXPECT_EQ(field.Caret(), step.caret) << step.text;
        EXPECT_EQ(field.SelectedText(), step.selected) << step.text;
    }
    EXPECT_FALSE(field.HandleKey(kKeyUp, 0));
}

TEST(EnterFieldTest, PasteKeepsToTheRulesAndCopyTakesTheSelection) {
    testing::WindowHarness harness; // the clipboard lives with the video system
    EnterField field = NameField("AB");
    struct Case {
        std::string clipboard;
        std::string result;
    };
    const Case cases[] = {
        {"c d_e\tf", "ABcdef"},                  // blanks, "_" and tabs are dropped
        {"../x/y", "ABxy"},                      // nothing that makes a path
        {"0123456789012", "AB012345678"},        // cut at the longest name
        {std::string(200, 'z'), "AB"},           // 200 characters or more: nothing
        {std::string(198, '\x01') + "Q", "ABQ"}, // just under: filtered
    };
    for (const Case& c : cases) {
        field.SetText("AB");
        ASSERT_TRUE(PlatformWindow::SetClipboardText(c.clipboard));
        EXPECT_TRUE(field.HandleKey('V', kModCtrl));
        EXPECT_EQ(field.GetText(), c.result);
    }
    // The paste takes the selection's place.
    field.SetText("ABCD");
    field.HandleKey(kKeyLeft, kModShift);
    field.HandleKey(kKeyLeft, kModShift);
    PlatformWindow::SetClipboardText("xy");
    field.HandleKey(kKeyInsert, kModShift);
    EXPECT_EQ(field.GetText(), "ABxy");
    // Copy takes the selection, or the whole text when there is none.
    field.HandleKey(kKeyHome, 0);
    field.HandleKey(kKeyRight, kModShift);
    field.HandleKey(kKeyRight, kModShift);
    EXPECT_EQ(field.SelectedText(), "AB");
    field.HandleKey('C', kModCtrl);
    EXPECT_EQ(PlatformWindow::ClipboardText(), "AB");
    field.HandleKey(kKeyEnd, 0);
    field.HandleKey(kKeyInsert, kModCtrl);
    EXPECT_EQ(PlatformWindow::ClipboardText(), "ABxy");
}

TEST(EnterFieldTest, TheViewFollowsTheCaret) {
    EnterField field;
    field.visibleCells = 4;
    field.SetText("ABCDEFGH");
    EXPECT_EQ(field.FirstVisible(), 4);
    field.HandleKey(kKeyHome, 0);
    EXPECT_EQ(field.FirstVisible(), 0);
    field.HandleKey(kKeyEnd, 0);
    field.HandleChar(8);
    field.HandleChar(8);
    field.HandleChar(8);
    // Deleting at the end scrolls back once the caret is in the first
    // three quarters of the view.
    EXPECT_EQ(field.GetText(), "ABCDE");
    EXPECT_EQ(field.FirstVisible(), 2);
}

TEST(EnterFieldTest, TheSpriteFieldShowsOneLetterPerCellAndItsCaret) {
    testing::WindowHarness harness;
    OClip font;
    // 38 pictures, each 10 wide, the digit's width for "0".."9".
    ClpFile file;
    for (int i = 0; i < 38; ++i) {
        file.images.push_back(testing::SolidImage(10, 20, 0x102030 + i));
    }
    ASSERT_TRUE(font.LoadFromMemory(WriteClp(file)));
    OClip caret;
    testing::MakeClip(&caret, 4, 26, {0xFFFFFF});
    EnterFieldClp field(&font, &caret, 100, 50, 0, 140, 23); // five cells
    field.maxLength = 11;
    field.SetFocus(true);
    for (char c : std::string("ab ?7")) {
        field.OnChar(c, 0);
    }
    // Layers: the box, four letters (the blank hides), the caret. Each letter
    // stands in the middle of its cell, so narrow ones do not split a name.
    ASSERT_EQ(field.layers.size(), 6u);
    EXPECT_EQ(field.layers[1]->xOffset, 9);
    EXPECT_EQ(field.layers[2]->xOffset, 28 + 9);
    EXPECT_EQ(field.layers[3]->xOffset, 3 * 28 + 9 - 15); // "?" sits 15 pixels left
    EXPECT_EQ(field.layers[5]->xOffset, 5 * 28);
    EXPECT_EQ(field.layers[1]->PixelAt(0, 0), 0x102030 + 10); // "a" shows as "A"
    EXPECT_EQ(field.layers[3]->PixelAt(0, 0), 0x102030 + 37);
    field.SetFocus(false);
    EXPECT_EQ(field.layers.size(), 5u); // no caret without the focus
}

} // namespace
} // namespace pelloria
