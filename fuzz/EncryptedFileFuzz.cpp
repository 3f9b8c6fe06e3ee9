// Hostile file contents must be refused or read, never crash; what reads
// must write back to a file that reads the same.

#include "persist/EncryptedFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view file(reinterpret_cast<const char*>(data), size);
    std::string plain;
    if (pelloria::DecodeEncrypted(file, plain, pelloria::kOptionsKey) ==
        pelloria::ContainerStatus::kOk) {
        std::string again;
        const std::string encoded = pelloria::EncodeEncrypted(plain, pelloria::kOptionsKey);
        if (pelloria::DecodeEncrypted(encoded, again, pelloria::kOptionsKey) !=
                pelloria::ContainerStatus::kOk ||
            again != plain) {
            std::abort();
        }
    }
    return 0;
}
