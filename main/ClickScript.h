#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace pelloria {

// One line of a scripted game.
struct ScriptStep {
    // kCelebrate: an ended game's celebration runs `milliseconds` before it is clicked away.
    enum class Kind { kClick, kRightClick, kWait, kKey, kAim, kCelebrate };
    Kind kind = Kind::kClick;
    int x = 0, y = 0;     // clicks, in the 800 x 600 client area
    int milliseconds = 0; // waits and celebrations
    std::string key;      // keys: the name as written, e.g. "Left" or "Shift+Right"
    int keyCode = 0;      // its key or gamepad code
    int modifiers = 0;    // 1 with "Shift+"
    double degrees = 0;   // aim: from straight up, negative to the left
    int line = 0;         // where it stands in the script, for messages
};

struct ClickScript {
    std::vector<ScriptStep> steps;
};

// Reads a script's text; on a bad line answers false with "line N: what is wrong".
bool ParseClickScript(std::string_view text, ClickScript& script, std::string& error);

// Reads a script file (at most 1 MB); errors name the file.
bool LoadClickScript(const std::filesystem::path& path, ClickScript& script, std::string& error);

} // namespace pelloria
