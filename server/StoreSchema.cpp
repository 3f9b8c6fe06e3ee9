/*
 * Puts the bytes type into the recordings table's statement, and makes a new secret of 32 random
 * bytes as 64 lowercase hexadecimal characters, two per byte, from its high and low halves.
 */
#include "server/StoreSchema.h"

#include <random>

namespace pelloria::results {

std::string CreateGameRecordings(const char* bytesType) {
    std::string sql = kCreateGameRecordings;
    return sql.replace(sql.find("%s"), 2, bytesType);
}

std::string NewSecret() {
    std::random_device random;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string secret;
    for (int i = 0; i < 32; ++i) {
        const unsigned byte = random() & 0xff;
        secret += kHex[byte >> 4];
        secret += kHex[byte & 15];
    }
    return secret;
}

} // namespace pelloria::results
