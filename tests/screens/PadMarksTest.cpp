/*
 * Tests that a gamepad button is named by the mark on the current layout's pad. PadMark takes a
 * button code and a layout and gives that mark. ShownKeyName gives a key cell's text. WithPadMarks
 * rewrites Xbox help text for another layout, and PadLayoutOfType turns an SDL controller type
 * into a layout. The pad layout in use is shared state, so the test that changes it sets it back
 * to Xbox.
 */
#include "screens/PadMarks.h"

#include "platform/KeyCodes.h"
#include "screens/HelpText.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace pelloria {
namespace {

// Each row is checked with the same three button codes, so marks go by position: kPadA is "A" on
// Xbox but "B" on Nintendo.
TEST(PadMarks, EachLayoutNamesTheButtonsByTheirMarks) {
    const struct {
        PadLayout layout;
        const char* shoot; // the lowest face button
        const char* back;  // the right one
        const char* menu;  // Start
        const char* keyCell;
    } cases[] = {
        {PadLayout::kXbox, "A", "B", "Start", "Pad A"},
        {PadLayout::kPlayStation, "Cross", "Circle", "Options", "Pad Cross"},
        {PadLayout::kNintendo, "B", "A", "+", "Pad B"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PadMark(kPadA, c.layout), c.shoot);
        EXPECT_EQ(PadMark(kPadB, c.layout), c.back);
        EXPECT_EQ(PadMark(kPadStart, c.layout), c.menu);
        EXPECT_EQ(ShownKeyName(kPadA, c.layout), c.keyCell);
        // The cross and keyboard keys do not depend on the layout: PadMark gives an empty string
        // and ShownKeyName gives plain "Left".
        EXPECT_EQ(PadMark(kPadLeft, c.layout), ""); // the cross is no face button
        EXPECT_EQ(ShownKeyName(kKeyLeft, c.layout), "Left");
    }
}

TEST(PadMarks, TheHelpNamesThePadInUse) {
    const std::string xbox = HelpText();
    ASSERT_NE(xbox.find("shoots with <b>A</b>; <b>B</b> goes back"), std::string::npos);
    // On a Nintendo pad A and B trade places, in one pass.
    const std::string nintendo = WithPadMarks(xbox, PadLayout::kNintendo);
    // If A became B and then B became A in turn, both would end as A, so the swap has to happen in
    // one pass.
    EXPECT_NE(nintendo.find("shoots with <b>B</b>; <b>A</b> goes back"), std::string::npos);
    EXPECT_NE(nintendo.find("<b>+</b> opens the menu, <b>Y</b> and <b>X</b>"), std::string::npos);
    const std::string playStation = WithPadMarks(xbox, PadLayout::kPlayStation);
    EXPECT_NE(playStation.find("shoots with <b>Cross</b>; <b>Circle</b> goes back, <b>Share</b> "
                               "pauses, <b>Options</b> opens the menu, <b>Square</b> and "
                               "<b>Triangle</b>"),
              std::string::npos);

    // With no layout argument, HelpText uses the layout in use. Setting it back to Xbox makes
    // HelpText give the Xbox text the first check expects.
    SetPadLayoutInUse(PadLayout::kPlayStation);
    EXPECT_EQ(HelpText(), playStation);
    SetPadLayoutInUse(PadLayout::kXbox);
}

TEST(PadMarks, SdlControllerTypesGiveTheirLayouts) {
    const std::pair<int, PadLayout> cases[] = {
        {SDL_CONTROLLER_TYPE_XBOXONE, PadLayout::kXbox},
        {SDL_CONTROLLER_TYPE_XBOX360, PadLayout::kXbox},
        {SDL_CONTROLLER_TYPE_UNKNOWN, PadLayout::kXbox},
        {SDL_CONTROLLER_TYPE_VIRTUAL, PadLayout::kXbox},
        {SDL_CONTROLLER_TYPE_PS4, PadLayout::kPlayStation},
        {SDL_CONTROLLER_TYPE_PS5, PadLayout::kPlayStation},
        {SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO, PadLayout::kNintendo},
        {SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR, PadLayout::kNintendo},
    };
    // Unknown and virtual types fall back to Xbox. Streaming the type names the failing row.
    for (const auto& [type, layout] : cases) {
        EXPECT_EQ(PadLayoutOfType(type), layout) << type;
    }
}

} // namespace
} // namespace pelloria
