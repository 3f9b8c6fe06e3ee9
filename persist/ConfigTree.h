#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The game's settings store: values under dotted keys such as
// "Game.Options.Level", kept in key order and written as nested sections.
// Files written by one build must be read by another, so the text format is
// exact to the byte.

namespace pelloria {

// Bounds that keep a hostile text from costing more than its own size: no
// file of the game comes near them. Parse refuses a text beyond them and the
// Set operations refuse a key beyond them, so every tree the game writes is
// one it reads back.
inline constexpr std::size_t kMaxConfigDepth = 16; // dots in a key
inline constexpr std::size_t kMaxConfigKeyBytes = 1024;
inline constexpr std::size_t kMaxConfigEntries = 4096;

class ConfigTree {
public:
    using EntryMap = std::map<std::string, std::string, std::less<>>;

    // Typed reads. Each sets `missing` to 1 when the key is absent (and the
    // default is returned) and to 0 when it was found.
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue);
    std::string GetString(std::string_view key, std::string_view defaultValue);
    std::vector<std::int32_t> GetIntArray(std::string_view key, char separator = ' ');

    // False, and nothing stored, for a key that is not storable (below) or a
    // new key in a full tree.
    bool SetInt(std::string_view key, std::int32_t value);
    bool SetString(std::string_view key, std::string_view value);
    bool SetIntArray(std::string_view key, const std::vector<std::int32_t>& values,
                     char separator = ' ');
    void Erase(std::string_view key);

    // Replaces the contents with the entries of `text`: 0 on success, 1 on a
    // failure, after which the entries read before the failing point remain.
    // A key deeper or longer than the bounds, or one entry too many, is a
    // failure.
    int Parse(std::string_view text);
    std::string Serialize();

    // The stored text of every entry, in key order, exactly as in the file.
    const EntryMap& Entries() const { return values_; }
    void Clear() { values_.clear(); }

    // 1 after a Get that missed and after a failed Parse; 0 otherwise.
    std::int32_t missing = 0;

private:
    const std::string* Find(std::string_view key);
    bool Store(std::string_view key, std::string text);

    EntryMap values_;
};

// A key that Serialize writes as Parse reads it: dotted components that are
// non-empty and free of whitespace, "=", braces and slashes, within the bounds.
bool IsStorableConfigKey(std::string_view key);

// The integer reading of a stored text: "0x" hexadecimal, else decimal.
std::int32_t StoredTextToInt(std::string_view text);

// Decimal only: leading whitespace, an optional sign, digits up to the first
// other character (none give 0); held within the 32-bit range.
std::int32_t DecimalTextToInt(std::string_view text);

} // namespace pelloria
