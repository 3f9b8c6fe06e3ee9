#include "server/AddressHash.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace pelloria::results {

namespace {

struct MacFree {
    void operator()(EVP_MAC* mac) const { EVP_MAC_free(mac); }
    void operator()(EVP_MAC_CTX* context) const { EVP_MAC_CTX_free(context); }
};
using Mac = std::unique_ptr<EVP_MAC, MacFree>;
using MacContext = std::unique_ptr<EVP_MAC_CTX, MacFree>;

// HMAC-SHA-256 under one secret, its key taken in once: each address then costs a copy of
// the keyed state and the hash of the address alone, not a look-up of the algorithm and the
// key's own hashing. One a thread, so that no lock is shared.
class KeyedHash {
public:
    explicit KeyedHash(std::string_view secret)
        : secret_(secret), mac_(EVP_MAC_fetch(nullptr, "HMAC", nullptr)),
          keyed_(mac_ ? EVP_MAC_CTX_new(mac_.get()) : nullptr) {
        char digest[] = "SHA256";
        const OSSL_PARAM parameters[] = {
            OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
            OSSL_PARAM_construct_end()};
        if (!keyed_ ||
            !EVP_MAC_init(keyed_.get(), reinterpret_cast<const unsigned char*>(secret.data()),
                          secret.size(), parameters)) {
            throw std::runtime_error("HMAC-SHA-256 is not available");
        }
    }
    bool For(std::string_view secret) const { return secret == secret_; }

    std::string Hash(std::string_view address) const {
        const MacContext context(EVP_MAC_CTX_dup(keyed_.get()));
        unsigned char digest[EVP_MAX_MD_SIZE];
        std::size_t length = 0;
        if (!context ||
            !EVP_MAC_update(context.get(), reinterpret_cast<const unsigned char*>(address.data()),
                            address.size()) ||
            !EVP_MAC_final(context.get(), digest, &length, sizeof digest)) {
            throw std::runtime_error("HMAC-SHA-256 failed");
        }
        static constexpr char kHex[] = "0123456789abcdef";
        std::string hash;
        for (std::size_t i = 0; i < length && hash.size() < 32; ++i) {
            hash += kHex[digest[i] >> 4];
            hash += kHex[digest[i] & 15];
        }
        return hash;
    }

private:
    std::string secret_;
    Mac mac_;
    MacContext keyed_;
};

} // namespace

std::string HashAddress(std::string_view secret, std::string_view address) {
    thread_local std::unique_ptr<KeyedHash> keyed;
    if (!keyed || !keyed->For(secret)) {
        keyed = std::make_unique<KeyedHash>(secret);
    }
    return keyed->Hash(address);
}

} // namespace pelloria::results
