#pragma once

#include <string>
#include <string_view>

// Who counts as one sender for limits: an IPv4 address, or an IPv6 /64, the block one household
// or one machine is commonly given whole.

namespace pelloria::results {

// "10.0.0.1" for an IPv4 address (also one written as ::ffff:10.0.0.1), "2001:db8:1:2::/64"
// for any address of that IPv6 network; text that is no address stands for itself.
std::string NetworkOf(std::string_view address);

} // namespace pelloria::results
