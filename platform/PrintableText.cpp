/*
 * Turns raw bytes into a line safe to print, escaping byte by byte in one pass.
 */
#include "platform/PrintableText.h"

namespace pelloria {

std::string PrintableText(std::string_view bytes, std::size_t maxBytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < bytes.size() && i < maxBytes; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        // For example, byte 0x1b becomes \x1b. A backslash is escaped too, so a literal \x in the
        // file cannot pass for an escape.
        if (c < 0x20 || c >= 0x7f || c == '\\') {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    // The ellipsis marks only input that was cut; input exactly maxBytes long gets none.
    return bytes.size() > maxBytes ? out + "..." : out;
}

} // namespace pelloria
