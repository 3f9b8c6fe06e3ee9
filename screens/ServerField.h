#pragma once

#include <string>

// The menu's field for the result server of online Versus holds its name and port apart,
// "HOST PORT": the letters of the dialogs have no colon nor slash to write an address with.

namespace pelloria {

// "http://HOST:PORT/" as "HOST PORT"; empty for anything else (kept as it is, not shown).
std::string ServerFieldText(const std::string& address);
// "HOST PORT" as "http://HOST:PORT/"; empty for an empty field or one that is no host and
// port of 1 to 65535.
std::string ServerFromField(const std::string& text);

} // namespace pelloria
