#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pelloria {

// Bytes from a file as a message may show them: printable ASCII as it is,
// every other byte and the backslash as \xNN, so that a binary file never
// writes control codes to a terminal. Cut after `maxBytes` bytes with "...".
std::string PrintableText(std::string_view bytes, std::size_t maxBytes);

} // namespace pelloria
