/*
 * Parses the dotted-key text format into a sorted map from key to stored text, writes it back, and
 * offers typed reads and writes over that map. A Parser walks the text once and keeps the open
 * section path as a prefix ending in a dot, so "Game = { Level=3 }" stores the key "Game.Level"
 * with the text "3". Values are kept as written, quotes and brackets included. They are
 * interpreted only on a Get, through StoredTextToInt, Unescape or the array splitter, and the Set
 * methods build the same raw form through Escape and to_string. Serialize rebuilds nested sections
 * from the dots, and each Get, Parse and Serialize sets the public missing flag.
 */
#include "persist/ConfigTree.h"

#include <algorithm>
#include <climits>

namespace pelloria {

namespace {

// NUL counts as whitespace even though the constructor already cuts the text at the first NUL;
// this matters for IsStorableConfigKey, which then refuses any key holding a NUL.
bool IsWhitespace(char c) { return c == '\t' || c == ' ' || c == '\n' || c == '\r' || c == '\0'; }

// Reads the text format one entry at a time.
class Parser {
public:
    // Everything from the first NUL on is ignored, so a text padded with zero bytes parses as the
    // content before them.
    explicit Parser(std::string_view text) : text_(text.substr(0, text.find('\0'))) {}

    // Stores every entry read into `values`; false at the first fault.
    bool Run(ConfigTree::EntryMap& values) {
        // Each pass reads one item: a closing brace, a "name = {" that opens a section, or a "name
        // = value" entry.
        while (pos_ < text_.size()) {
            SkipWhitespace();
            std::string token = ReadToken();
            if (token.empty()) {
                return true; // only whitespace and comments were left
            }
            // A key with nothing after it fails the parse.
            if (AtEnd()) {
                return false;
            }
            if (token == "}") {
                if (!CloseSection()) {
                    return false;
                }
                continue;
            }
            SkipWhitespace();
            if (AtEnd() || text_[pos_] != '=') {
                return false;
            }
            ++pos_;
            SkipWhitespace();
            std::string value;
            // A brace followed by "[" starts a value made of bracketed groups; any other brace
            // opens a section.
            if (!AtEnd() && text_[pos_] == '{') {
                std::size_t afterBrace = pos_ + 1;
                std::size_t look = SkipWhitespaceFrom(afterBrace);
                if (look >= text_.size() || text_[look] != '[') {
                    // A section name may hold dots of its own.
                    const std::size_t depth = depth_ + 1 + DotsIn(token);
                    // The new prefix, with its added dot, must fit the key length bound, and its
                    // dot count must fit the depth bound; for example, a section "a.b" opened
                    // inside "Game." reaches depth 1 + 1 + 1 = 3, matching the three dots of
                    // "Game.a.b.".
                    if (!WithinBounds(prefix_.size() + token.size() + 1, depth)) {
                        return false;
                    }
                    prefix_ += token + ".";
                    depth_ = depth;
                    pos_ = afterBrace;
                    continue;
                }
                // pos_ moves onto the "[", skipping the brace and any whitespace or comments after
                // it; ReadBracketGroup writes the opening brace into the value itself.
                pos_ = look;
                value = ReadBracketGroup();
            } else if (!ReadPlainValue(value)) {
                return false;
            }
            std::string key = prefix_ + token;
            const std::size_t dots = depth_ + DotsIn(token);
            // The entry count is checked only for new keys, so rewriting an existing key in a full
            // map still succeeds; a 4097th distinct key fails the parse and keeps the entries
            // already read.
            if (!WithinBounds(key.size(), dots) ||
                (values.size() >= kMaxConfigEntries && !values.contains(key))) {
                return false;
            }
            // A duplicate key is not refused: the later entry replaces the earlier one's text.
            values[std::move(key)] = std::move(value);
        }
        return true;
    }

private:
    static std::size_t DotsIn(std::string_view text) {
        return static_cast<std::size_t>(std::count(text.begin(), text.end(), '.'));
    }
    // Both bounds are inclusive, so a key of exactly 1024 bytes with 16 dots is accepted.
    static bool WithinBounds(std::size_t keyBytes, std::size_t dots) {
        return keyBytes <= kMaxConfigKeyBytes && dots <= kMaxConfigDepth;
    }

    bool AtEnd() const { return pos_ >= text_.size(); }

    // Returns the first index that is neither whitespace nor inside a "//" comment, or the text's
    // size; it leaves pos_ alone so that Run can look past a brace without moving.
    std::size_t SkipWhitespaceFrom(std::size_t at) const {
        while (at < text_.size()) {
            if (IsWhitespace(text_[at])) {
                ++at;
            } else if (text_.compare(at, 2, "//") == 0) {
                at = SkipComment(at);
            } else {
                break;
            }
        }
        return at;
    }

    // Stops at the newline rather than past it, and the whitespace skip then consumes the newline;
    // a comment on the last line runs to the end of the text.
    std::size_t SkipComment(std::size_t at) const {
        std::size_t end = text_.find('\n', at);
        return end == std::string_view::npos ? text_.size() : end;
    }

    void SkipWhitespace() { pos_ = SkipWhitespaceFrom(pos_); }

    // A token longer than any key is cut there; the key it makes is refused.
    std::string ReadToken() {
        std::string token;
        // The token also ends right after a lone "}", so "}}" reads as two closings. At most 1025
        // characters are read, one over the key bound, so WithinBounds refuses the key they make.
        while (!AtEnd() && !IsWhitespace(text_[pos_]) && text_[pos_] != '=' && token != "}" &&
               token.size() <= kMaxConfigKeyBytes) {
            token += text_[pos_++];
        }
        return token;
    }

    bool CloseSection() {
        if (prefix_.empty()) {
            return false;
        }
        // The prefix ends with "."; drop its last component.
        std::size_t previousDot = prefix_.rfind('.', prefix_.size() - 2);
        // For example, "Game.Options." is searched before its final dot, which finds the dot after
        // "Game" and keeps "Game."; "Game." has no earlier dot and becomes empty. The depth is
        // then recounted from what remains.
        prefix_.resize(previousDot == std::string::npos || prefix_.size() < 2 ? 0
                                                                              : previousDot + 1);
        depth_ = DotsIn(prefix_);
        return true;
    }

    // "{ [..] [..] }": keeps the bracketed parts, drops what lies between.
    std::string ReadBracketGroup() {
        std::string collected = "{";
        // depth counts open brackets, and characters are kept, brackets included, only while one
        // is open. So "{ [1 2] x [3] }" gives "{[1 2][3]}". Comments are skipped only between
        // groups, and an unclosed group runs to the end of the text and is still closed with a
        // brace.
        int depth = 0;
        while (!AtEnd()) {
            char c = text_[pos_];
            if (depth == 0 && c == '}') {
                ++pos_;
                break;
            }
            if (depth == 0 && text_.compare(pos_, 2, "//") == 0) {
                pos_ = SkipComment(pos_);
                continue;
            }
            if (c == '[') {
                ++depth;
            }
            if (depth > 0) {
                collected += c;
            }
            if (c == ']' && depth > 0) {
                --depth;
            }
            ++pos_;
        }
        return collected + "}";
    }

    bool ReadPlainValue(std::string& value) {
        if (AtEnd()) {
            return false;
        }
        const char first = text_[pos_];
        // A bracket value runs to the first "]" with no nesting; if none follows, the rest of the
        // text is taken and a "]" is added, so the stored text always ends with one.
        if (first == '[') {
            std::size_t end = text_.find(']', pos_ + 1);
            std::size_t stop = end == std::string_view::npos ? text_.size() : end;
            value.assign(text_.substr(pos_, stop - pos_));
            value += ']';
            pos_ = end == std::string_view::npos ? text_.size() : end + 1;
        } else if (first == '"') {
            // A backslash always takes the next character with it, so an
            // escaped quote never ends the string and "\\" before a quote does.
            std::size_t at = pos_ + 1;
            while (at < text_.size() && text_[at] != '"') {
                at += text_[at] == '\\' ? 2 : 1;
            }
            // at can pass the size by one when the last character is a backslash, hence the clamp.
            // The opening quote is kept and a closing one is always added, which is the pair
            // GetString strips.
            std::size_t stop = at < text_.size() ? at : text_.size();
            value.assign(text_.substr(pos_, stop - pos_));
            value += '"';
            pos_ = at < text_.size() ? at + 1 : text_.size();
        } else {
            // A bare value ends at whitespace or a "}", so "x=5}" stores "5" and leaves the brace
            // to close the section.
            std::size_t start = pos_;
            while (!AtEnd() && !IsWhitespace(text_[pos_]) && text_[pos_] != '}') {
                ++pos_;
            }
            value.assign(text_.substr(start, pos_ - start));
        }
        return true;
    }

    // A view of the caller's text, so the Parser must not outlive that text.
    std::string_view text_;
    std::size_t pos_ = 0;
    // The open section path, with each component followed by a dot; it is empty at top level.
    std::string prefix_;
    std::size_t depth_ = 0; // dots in the prefix
};

} // namespace

std::int32_t DecimalTextToInt(std::string_view text) {
    std::size_t at = 0;
    // Whitespace here is the space and the characters from tab through carriage return.
    while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r'))) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    // Out-of-range numbers are held at the nearest 32-bit value.
    std::int64_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        value = value * 10 + (text[at] - '0');
        // Holding the value at INT_MAX + 1 rather than INT_MAX lets "-2147483648" come out as
        // INT_MIN exactly, and the 64-bit accumulator can never overflow.
        if (value > std::int64_t{INT_MAX} + 1) {
            value = std::int64_t{INT_MAX} + 1;
        }
    }
    value = negative ? -value : value;
    // Only the positive side can leave the range after the sign is applied: "99999999999" is held
    // at 2147483648 and returns INT_MAX, while "-99999999999" gives INT_MIN.
    if (value > INT_MAX) {
        return INT_MAX;
    }
    return static_cast<std::int32_t>(value);
}

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Turns the inside of a quoted value back into its bytes, decoding \n, \t, \0, \" and \\; any
// other backslash, and a backslash at the very end, is kept as written.
std::string Unescape(std::string_view inner) {
    std::string out;
    out.reserve(inner.size());
    for (std::size_t i = 0; i < inner.size(); ++i) {
        char c = inner[i];
        if (c != '\\' || i + 1 >= inner.size()) {
            out += c;
            continue;
        }
        switch (inner[i + 1]) {
        case 'n':
            out += '\n';
            ++i;
            break;
        case 't':
            out += '\t';
            ++i;
            break;
        case '0':
            out += '\0';
            ++i;
            break;
        case '"':
            out += '"';
            ++i;
            break;
        case '\\':
            out += '\\';
            ++i;
            break;
        default: out += '\\'; break; // the next character is read normally
        }
    }
    return out;
}

// The inverse of Unescape, with the surrounding quotes added; other control characters, such as
// carriage return, pass through unchanged.
std::string Escape(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\0': out += "\\0"; break;
        case '\\': out += "\\\\"; break;
        default: out += c; break;
        }
    }
    return out + '"';
}

// "A.B.c" gives "A", "B" and "c", and a key without a dot gives one part; the views point into the
// key.
std::vector<std::string_view> SplitKey(std::string_view key) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t dot; (dot = key.find('.', start)) != std::string_view::npos; start = dot + 1) {
        parts.push_back(key.substr(start, dot - start));
    }
    parts.push_back(key.substr(start));
    return parts;
}

// Writes one "}" line for each depth from from - 1 down to to, indented by that depth; for
// example, from 3 to 1 writes two tabs and "}", then one tab and "}".
void CloseSections(std::string& out, std::size_t from, std::size_t to) {
    for (std::size_t depth = from; depth-- > to;) {
        out.append(depth, '\t');
        out += "}\n";
    }
}

} // namespace

// Hex digits are shifted into 32 bits and then read as signed, so "0xFFFFFFFF" gives -1, and
// digits past the eighth push the highest ones out. Reading stops at the first non-hex character.
// Only lower-case "0x" is recognised, so "0X10" goes to the decimal reader and gives 0.
std::int32_t StoredTextToInt(std::string_view text) {
    if (text.starts_with("0x")) {
        std::uint32_t pattern = 0;
        for (std::size_t at = 2; at < text.size() && HexDigit(text[at]) >= 0; ++at) {
            pattern = (pattern << 4) | static_cast<std::uint32_t>(HexDigit(text[at]));
        }
        return static_cast<std::int32_t>(pattern);
    }
    return DecimalTextToInt(text);
}

// The returned pointer points into the map and stays valid until that entry is erased or the tree
// is cleared or parsed again.
const std::string* ConfigTree::Find(std::string_view key) {
    auto found = values_.find(key);
    missing = found == values_.end() ? 1 : 0;
    return found == values_.end() ? nullptr : &found->second;
}

std::int32_t ConfigTree::GetInt(std::string_view key, std::int32_t defaultValue) {
    const std::string* stored = Find(key);
    return stored ? StoredTextToInt(*stored) : defaultValue;
}

std::string ConfigTree::GetString(std::string_view key, std::string_view defaultValue) {
    const std::string* stored = Find(key);
    if (!stored) {
        return std::string(defaultValue);
    }
    // The quotes are dropped unexamined.
    return stored->size() < 2 ? std::string()
                              : Unescape(std::string_view(*stored).substr(1, stored->size() - 2));
}

std::vector<std::int32_t> ConfigTree::GetIntArray(std::string_view key, char separator) {
    const std::string* stored = Find(key);
    std::vector<std::int32_t> result;
    if (!stored) {
        return result;
    }
    // The first and last characters, normally the brackets SetIntArray writes, are dropped. Runs
    // of separators are skipped, so "[ 1  2 ]" gives 1 and 2, and each piece is read as decimal
    // only, never hex.
    std::string_view inner = stored->size() < 2
                                 ? std::string_view()
                                 : std::string_view(*stored).substr(1, stored->size() - 2);
    std::size_t at = 0;
    while (at < inner.size()) {
        while (at < inner.size() && inner[at] == separator) {
            ++at;
        }
        if (at >= inner.size()) {
            break;
        }
        std::size_t end = inner.find(separator, at);
        end = end == std::string_view::npos ? inner.size() : end;
        result.push_back(DecimalTextToInt(inner.substr(at, end - at)));
        at = end;
    }
    return result;
}

bool IsStorableConfigKey(std::string_view key) {
    // A leading, trailing or doubled dot would make an empty component, which Serialize cannot
    // write as a section.
    if (key.empty() || key.size() > kMaxConfigKeyBytes ||
        static_cast<std::size_t>(std::count(key.begin(), key.end(), '.')) > kMaxConfigDepth ||
        key.front() == '.' || key.back() == '.' || key.find("..") != std::string_view::npos) {
        return false;
    }
    return std::none_of(key.begin(), key.end(), [](char c) {
        return IsWhitespace(c) || c == '=' || c == '{' || c == '}' || c == '/';
    });
}

// An existing key is overwritten without the storability check; only a new key is checked and
// counted against kMaxConfigEntries.
bool ConfigTree::Store(std::string_view key, std::string text) {
    auto found = values_.find(key);
    if (found != values_.end()) {
        found->second = std::move(text);
        return true;
    }
    if (!IsStorableConfigKey(key) || values_.size() >= kMaxConfigEntries) {
        return false;
    }
    values_.emplace(std::string(key), std::move(text));
    return true;
}

void ConfigTree::Erase(std::string_view key) {
    auto found = values_.find(key);
    if (found != values_.end()) {
        values_.erase(found);
    }
}

bool ConfigTree::SetInt(std::string_view key, std::int32_t value) {
    return Store(key, std::to_string(value));
}

bool ConfigTree::SetString(std::string_view key, std::string_view value) {
    return Store(key, Escape(value));
}

bool ConfigTree::SetIntArray(std::string_view key, const std::vector<std::int32_t>& values,
                             char separator) {
    // For example, {1, -2, 3} with separator ' ' gives "[1 -2 3]", which GetIntArray reads back.
    std::string text = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            text += separator;
        }
        text += std::to_string(values[i]);
    }
    return Store(key, text + "]");
}

int ConfigTree::Parse(std::string_view text) {
    // The old entries are dropped first, so after a failed parse only what was read before the
    // fault remains.
    values_.clear();
    const bool ok = Parser(text).Run(values_);
    missing = ok ? 0 : 1;
    return ok ? 0 : 1;
}

std::string ConfigTree::Serialize() {
    std::string out;
    std::vector<std::string_view> openPath;
    // For each key in map order, the sections it shares with the previous key stay open, the rest
    // are closed and its own are opened. For example, "A.B.x" then "A.C.y" writes "A = {", "B = {"
    // and "x=...", closes B, opens C, writes "y=..." and finally closes C and A.
    for (const auto& [key, value] : values_) {
        std::vector<std::string_view> parts = SplitKey(key);
        std::string_view leaf = parts.back();
        parts.pop_back();
        std::size_t shared = 0;
        while (shared < parts.size() && shared < openPath.size() &&
               parts[shared] == openPath[shared]) {
            ++shared;
        }
        CloseSections(out, openPath.size(), shared);
        for (std::size_t depth = shared; depth < parts.size(); ++depth) {
            out.append(depth, '\t');
            out.append(parts[depth]);
            out += " = {\n";
        }
        out.append(parts.size(), '\t'); // one tab for every dot in the key
        out.append(leaf);
        out += '=';
        out += value;
        out += '\n';
        // openPath holds views into the map's keys, which stay valid because the loop never
        // changes the map.
        openPath = std::move(parts);
    }
    CloseSections(out, openPath.size(), 0);
    missing = 0;
    return out;
}

} // namespace pelloria
