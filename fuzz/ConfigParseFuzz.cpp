// Three properties. Any text parses or fails cleanly, and what it gave
// serialises within a constant times its size. And whatever the game
// can store (keys of letters, digits and dots; any string, number or list)
// comes back unchanged through Serialize and Parse; the input also drives
// which entries are stored.

#include "persist/ConfigTree.h"

#include <cstdlib>
#include <string_view>

namespace {

// A dotted key with non-empty components, made from the next bytes.
std::string TakeKey(std::string_view& in) {
    static constexpr std::string_view kLetters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_";
    std::string key;
    std::size_t length = in.empty() ? 1 : 1 + static_cast<unsigned char>(in[0]) % 12;
    in.remove_prefix(in.empty() ? 0 : 1);
    for (std::size_t i = 0; i < length; ++i) {
        unsigned char c = in.empty() ? 0 : static_cast<unsigned char>(in[0]);
        in.remove_prefix(in.empty() ? 0 : 1);
        bool dot = c % 5 == 0 && !key.empty() && key.back() != '.' && i + 1 < length;
        key += dot ? '.' : kLetters[c % kLetters.size()];
    }
    return key;
}

std::string TakeBytes(std::string_view& in) {
    std::size_t length = in.empty() ? 0 : static_cast<unsigned char>(in[0]) % 24;
    in.remove_prefix(in.empty() ? 0 : 1);
    length = std::min(length, in.size());
    std::string bytes(in.substr(0, length));
    in.remove_prefix(length);
    return bytes;
}

void CheckStoredValuesRoundTrip(std::string_view in) {
    pelloria::ConfigTree tree;
    while (!in.empty()) {
        const unsigned char op = static_cast<unsigned char>(in[0]) % 3;
        in.remove_prefix(1);
        const std::string key = TakeKey(in);
        const std::string bytes = TakeBytes(in);
        if (op == 0) {
            tree.SetString(key, bytes);
        } else if (op == 1) {
            std::int32_t value = 0;
            for (char c : bytes) {
                value = static_cast<std::int32_t>(static_cast<std::uint32_t>(value) * 131u +
                                                  static_cast<unsigned char>(c));
            }
            tree.SetInt(key, value);
        } else {
            std::vector<std::int32_t> values;
            for (char c : bytes) {
                values.push_back(static_cast<signed char>(c) * 1000);
            }
            tree.SetIntArray(key, values);
        }
    }
    const std::string text = tree.Serialize();
    pelloria::ConfigTree back;
    if (back.Parse(text) != 0 || back.Entries() != tree.Entries() || back.Serialize() != text) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    pelloria::ConfigTree tree;
    tree.Parse(text);
    for (const auto& [key, stored] : tree.Entries()) {
        tree.GetInt(key, 0);
        tree.GetString(key, "");
        tree.GetIntArray(key);
    }
    // Writing what was read costs no more than a constant times the text:
    // nesting and key length are bounded.
    if (tree.Serialize().size() > 64 * size + 1024) {
        std::abort();
    }
    CheckStoredValuesRoundTrip(text);
    return 0;
}
