// Any text parses or fails with one line naming the fault; every step read
// lies within the ranges the runner relies on, and a message never carries
// a byte that is not printable.

#include "main/ClickScript.h"
#include "persist/KeyBindings.h"
#include "platform/KeyCodes.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

bool Printable(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x20 && byte < 0x7f;
    });
}

bool Valid(const pelloria::ScriptStep& step) {
    using Kind = pelloria::ScriptStep::Kind;
    switch (step.kind) {
    case Kind::kClick:
    case Kind::kRightClick: return step.x >= 0 && step.x < 800 && step.y >= 0 && step.y < 600;
    case Kind::kWait:
    case Kind::kCelebrate: return step.milliseconds >= 0 && step.milliseconds <= 3600 * 1000;
    case Kind::kKey: {
        // The name as written, Shift+ only when Shift is held, naming the code read.
        std::string_view name = step.key;
        const bool shift = name.starts_with("Shift+");
        if (shift) {
            name.remove_prefix(6);
        }
        return step.keyCode != 0 && step.keyCode == pelloria::KeyFromName(name) &&
               step.modifiers == (shift ? pelloria::kModShift : 0);
    }
    case Kind::kAim: return step.degrees >= -90 && step.degrees <= 90;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    pelloria::ClickScript script;
    std::string error;
    if (!pelloria::ParseClickScript(text, script, error)) {
        if (!error.starts_with("line ") || !Printable(error) || error.size() > 200) {
            std::abort();
        }
        return 0;
    }
    int lastLine = 0;
    for (const pelloria::ScriptStep& step : script.steps) {
        if (!Valid(step) || step.line <= lastLine) {
            std::abort();
        }
        lastLine = step.line;
    }
    return 0;
}
