#pragma once

#include <string>
#include <string_view>

// Names come back from a database that other programs may have written: only well-formed UTF-8
// reaches a page.

namespace pelloria::results {

bool IsValidUtf8(std::string_view text);

// The text with every byte that does not belong to a well-formed character replaced by U+FFFD.
std::string ValidUtf8(std::string_view text);

} // namespace pelloria::results
