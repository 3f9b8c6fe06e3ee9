#pragma once

#include <functional>
#include <string>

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

} // namespace pelloria
