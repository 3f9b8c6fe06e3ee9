#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace pelloria {

// What a window shows as words, told to whoever watches (the translation
// checks): the text and whether it fits the place it was given.
struct ShownText {
    std::string text;
    bool fits = true;
    std::string where; // the kind of text, for a reader of a failure
};

// Set by a check; empty in the game, where telling costs one test.
std::function<void(const ShownText&)>& TextWatcher();

inline void TellShownText(const std::string& text, bool fits, const char* where) {
    if (const auto& watcher = TextWatcher()) {
        watcher(ShownText{text, fits, where});
    }
}

// Every text drawn, and how high its letters stand in the 800 x 600 picture:
// the font's size in pixels, or a sprite font's line height.
struct DrawnText {
    std::string text;
    int pixelHeight = 0;
    const char* how = "";
};

// Set by a check; empty in the game.
std::function<void(const DrawnText&)>& DrawnTextWatcher();

inline void TellDrawnText(std::string_view text, int pixelHeight, const char* how) {
    if (const auto& watcher = DrawnTextWatcher()) {
        watcher(DrawnText{std::string(text), pixelHeight, how});
    }
}

} // namespace pelloria
