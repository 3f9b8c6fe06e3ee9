#pragma once

#include <string>
#include <string_view>

// The sender's address is kept only as a keyed hash: rows from one sender can be told apart
// from others, but the address cannot be read back, nor found by trying every address.

namespace pelloria::results {

// 32 hexadecimal digits of HMAC-SHA-256 of the address under the secret.
std::string HashAddress(std::string_view secret, std::string_view address);

} // namespace pelloria::results
