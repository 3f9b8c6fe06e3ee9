#pragma once

#include <string>

namespace pelloria {

// Hands an http(s) address to the desktop's opener (xdg-open), started directly, never through a
// shell, so nothing in the address can run as a command. Does not wait for the browser. False when
// the address is not a plain http(s) address, the opener cannot be started, or it fails within two
// seconds (no browser to hand the address to).
bool OpenUrlInBrowser(const std::string& url);

} // namespace pelloria
