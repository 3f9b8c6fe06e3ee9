#pragma once

// Helpers for the markup tests: sprite files made in code, a clean shared
// text style, and a way to look at a laid-out text.

#include "engine/ClpFile.h"
#include "engine/PictureFixture.h"
#include "engine/TextStyleScope.h"
#include "engine/WindowHarness.h"
#include "screens/AScrollText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace pelloria::testing {

// A sprite file of one solid, unmasked picture, written under the test output.
inline std::string WriteSolidClip(const std::string& name, int width, int height, int colour) {
    ClpFile file;
    file.images.push_back(SolidImage(width, height, colour));
    file.sequences.push_back({{0, 0, 0, 0xFF00FF, 0, 0, 0}});
    const std::filesystem::path path = TestOutputFolder() / (name + ".clp");
    EXPECT_TRUE(WriteClpFile(path, file));
    return path.string();
}

// Blank width of a style, as the layout measures its gaps.
inline int BlankWidth(const TextStyle& style) {
    TextStyleScope scope(style);
    int width = 0, height = 0;
    OBitmap().TextExtent(" ", width, height);
    return width;
}

inline int WordWidth(const TextStyle& style, const std::string& word) {
    TextStyleScope scope(style);
    int width = 0, height = 0;
    OBitmap().TextExtent(word, width, height);
    return width;
}

// The text's picture over a plain background, as a window would show it.
inline void WriteShown(AScrollText& text, int background, const std::string& name) {
    OBitmap shown(text.BoxWidth(), text.BoxHeight(), nullptr, background);
    text.x = 0, text.y = 0;
    text.DrawInto(shown);
    shown.WritePng(TestOutputFolder() / (name + ".png"));
}

// A plain style for exact layout checks: regular 12 points, white key.
inline TextStyle PlainStyle() { return MakeTextStyle(0x000000, 0xFFFFFF, 0, 12, "Arial"); }

} // namespace pelloria::testing
