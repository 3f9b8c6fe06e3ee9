/*
 * DesktopReducesMotion asks gsettings for GNOME's animations switch through a pipe and passes the
 * first line of the answer to ReducesMotionFromAnimationsSetting, which inverts it. A failure at
 * any step reads as no reduced motion.
 */
#include "platform/DesktopMotion.h"

#include <cstdio>
#include <cstdlib>

namespace pelloria {

std::optional<bool> ReducesMotionFromAnimationsSetting(const std::string& answer) {
    const auto end = answer.find_last_not_of(" \t\r\n");
    // Trailing whitespace is cut, including the newline fgets keeps, so "false" followed by a
    // newline reads as false; leading spaces are kept.
    const std::string word = end == std::string::npos ? "" : answer.substr(0, end + 1);
    if (word == "false") {
        return true;
    }
    if (word == "true") {
        return false;
    }
    return std::nullopt;
}

bool DesktopReducesMotion() {
    // Outside a desktop session there is nobody to ask, and gsettings would
    // only answer its built-in default.
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS") && !std::getenv("XDG_CURRENT_DESKTOP")) {
        return false;
    }
    FILE* pipe =
        popen("gsettings get org.gnome.desktop.interface enable-animations 2>/dev/null", "r");
    if (!pipe) {
        return false;
    }
    char line[64] = {};
    const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    pclose(pipe);
    return read && ReducesMotionFromAnimationsSetting(line).value_or(false);
}

} // namespace pelloria
