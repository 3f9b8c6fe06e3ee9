#pragma once

#include <optional>
#include <string>

namespace pelloria {

// Whether the desktop asks programs for fewer animations (GNOME's and its
// kin's "enable-animations" switched off). False when no desktop says so.
bool DesktopReducesMotion();

// The answer of `gsettings get ... enable-animations` read as such: true for
// "false", false for "true", nothing for anything else.
std::optional<bool> ReducesMotionFromAnimationsSetting(const std::string& answer);

} // namespace pelloria
