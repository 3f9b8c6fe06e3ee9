#include "server/AddressHash.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace pelloria::results {

std::string HashAddress(std::string_view secret, std::string_view address) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
         reinterpret_cast<const unsigned char*>(address.data()), address.size(), digest, &length);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hash;
    for (unsigned int i = 0; i < length && hash.size() < 32; ++i) {
        hash += kHex[digest[i] >> 4];
        hash += kHex[digest[i] & 15];
    }
    return hash;
}

} // namespace pelloria::results
