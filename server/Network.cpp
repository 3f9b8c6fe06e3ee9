/*
 * Turns an address's text into the key that per-sender limits count by; reformatting through
 * inet_pton and inet_ntop means that differently written forms of one sender give one key.
 */
#include "server/Network.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cstring>

namespace pelloria::results {

std::string NetworkOf(std::string_view address) {
    const std::string text(address);
    in_addr v4{};
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1) {
        char written[INET_ADDRSTRLEN] = "";
        inet_ntop(AF_INET, &v4, written, sizeof written);
        return written;
    }
    in6_addr v6{};
    if (inet_pton(AF_INET6, text.c_str(), &v6) != 1) {
        return text;
    }
    // An IPv4 address inside ::ffff: counts as that IPv4 sender.
    if (IN6_IS_ADDR_V4MAPPED(&v6)) {
        std::memcpy(&v4, v6.s6_addr + 12, sizeof v4);
        char written[INET_ADDRSTRLEN] = "";
        inet_ntop(AF_INET, &v4, written, sizeof written);
        return written;
    }
    // Zeroing bytes 8 to 15 keeps only the network half, so every address in one /64 gives the
    // same text.
    std::fill(v6.s6_addr + 8, v6.s6_addr + 16, 0);
    char written[INET6_ADDRSTRLEN] = "";
    inet_ntop(AF_INET6, &v6, written, sizeof written);
    return std::string(written) + "/64";
}

} // namespace pelloria::results
