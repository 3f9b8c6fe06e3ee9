/*
 * Turns the bytes of a request head into an HttpRequest. HeadLength finds where the head ends
 * among the received bytes. ParseHead then takes the request line, which ReadRequestLine checks
 * and splits into method, decoded path and query parameters, and then each header line up to the
 * empty one. Any line that breaks the rules makes the whole head a 400 HeadError, never a partial
 * request. The accessors search the kept pairs in the order sent, so the first of repeated names
 * wins.
 */
#include "server/HttpRequest.h"

#include <algorithm>
#include <charconv>

namespace pelloria::results {

namespace {

// A head with more header lines than this is refused as a whole, which keeps the header vector
// bounded.
constexpr std::size_t kMostHeaderLines = 100;

// A token is one or more visible ASCII characters other than the separators; method and header
// names must be tokens, so a blank, a colon or a control byte in them fails the head.
bool IsToken(std::string_view text) {
    static constexpr std::string_view kSeparators = "()<>@,;:\\\"/[]?={} \t";
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return c > 0x20 && c < 0x7f && kSeparators.find(c) == std::string_view::npos;
    });
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// Only ASCII letters are folded and other bytes pass unchanged, so the result does not depend on
// the locale.
std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return lower;
}

// Splits off the next line, without its "\r\n" or "\n".
std::string_view NextLine(std::string_view& text) {
    // When no newline is left, npos takes the whole rest as the line and empties text, so a head
    // without a final newline still ends the header loop.
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return line;
}

// Splits the query at '&' and each pair at its first '=': "a=1&&b" gives (a, 1) and (b, empty),
// and the empty piece between the ampersands is skipped. Names and values are decoded with '+' as
// a blank; one broken escape fails the whole request line.
bool ReadQuery(std::string_view query, HttpRequest& request) {
    while (!query.empty()) {
        const auto amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        query.remove_prefix(amp == std::string_view::npos ? query.size() : amp + 1);
        if (pair.empty()) {
            continue;
        }
        const auto equals = pair.find('=');
        std::string name, value;
        if (!DecodeUrl(pair.substr(0, equals), true, name) ||
            (equals != std::string_view::npos &&
             !DecodeUrl(pair.substr(equals + 1), true, value))) {
            return false;
        }
        // Repeated names are all kept, in order; Param returns the first.
        request.params.emplace_back(std::move(name), std::move(value));
    }
    return true;
}

// The method runs to the first blank and the version starts after the last one, so the target
// between them cannot hold a blank: "GET /a b HTTP/1.1" leaves "/a b" as the target and is
// refused.
bool ReadRequestLine(std::string_view line, HttpRequest& request) {
    const auto firstBlank = line.find(' ');
    const auto lastBlank = line.rfind(' ');
    if (firstBlank == std::string_view::npos || lastBlank == firstBlank) {
        return false;
    }
    request.method = std::string(line.substr(0, firstBlank));
    const std::string_view target = line.substr(firstBlank + 1, lastBlank - firstBlank - 1);
    const std::string_view version = line.substr(lastBlank + 1);
    if (!IsToken(request.method) || target.empty() || target[0] != '/' ||
        target.find_first_of(" \t") != std::string_view::npos ||
        (version != "HTTP/1.1" && version != "HTTP/1.0")) {
        return false;
    }
    // The version is one of the two literals checked above, so its last character is '0' or '1'.
    request.minorVersion = version.back() - '0';
    const auto question = target.find('?');
    // The path is decoded without turning '+' into a blank, since that rule belongs to queries; a
    // query that is present but empty adds no parameters.
    return DecodeUrl(target.substr(0, question), false, request.path) &&
           (question == std::string_view::npos || ReadQuery(target.substr(question + 1), request));
}

} // namespace

// Copies the text, turning each '%' and the two characters after it into one byte: with
// plusIsBlank, "a+b%2Fc" becomes "a b/c". The output is cleared first, so on failure it holds only
// part of a decoding.
bool DecodeUrl(std::string_view text, bool plusIsBlank, std::string& into) {
    into.clear();
    into.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            // Exactly two hexadecimal digits.
            unsigned byte = 0;
            const char* digits = text.data() + i + 1;
            // i + 2 must lie inside the text for both digits to exist, and from_chars must consume
            // exactly two characters, so a "%4" at the end, "%4g" or a sign in front all fail.
            if (i + 2 >= text.size() || digits[0] == '+' || digits[0] == '-' ||
                std::from_chars(digits, digits + 2, byte, 16).ptr != digits + 2) {
                return false;
            }
            into += static_cast<char>(byte);
            i += 2;
        } else {
            into += plusIsBlank && text[i] == '+' ? ' ' : text[i];
        }
    }
    return true;
}

// Looks after each newline for an empty line, either bare or with a carriage return. For "GET /
// HTTP/1.1\r\n\r\n" the first newline is at 15 and is followed by "\r\n", so the length is 18, the
// whole text. Returns 0 until such an empty line has arrived.
std::size_t HeadLength(std::string_view received) {
    for (std::size_t at = received.find('\n'); at != std::string_view::npos;
         at = received.find('\n', at + 1)) {
        if (at + 1 < received.size() && received[at + 1] == '\n') {
            return at + 2;
        }
        if (at + 2 < received.size() && received[at + 1] == '\r' && received[at + 2] == '\n') {
            return at + 3;
        }
    }
    return 0;
}

std::variant<HttpRequest, HeadError> ParseHead(std::string_view head) {
    HttpRequest request;
    // The request line must come first; an empty or malformed first line makes a 400.
    if (!ReadRequestLine(NextLine(head), request)) {
        return HeadError{400};
    }
    // The loop stops at the first empty line, which is where HeadLength ended the head.
    for (std::string_view line = NextLine(head); !line.empty(); line = NextLine(head)) {
        // The name must be a token right up to the colon, so a blank before the colon or a line
        // that starts with a blank fails. The 101st header line fails the count check.
        const auto colon = line.find(':');
        // Folded lines are obsolete and would hide a header inside another.
        if (colon == std::string_view::npos || !IsToken(line.substr(0, colon)) ||
            request.headers.size() == kMostHeaderLines) {
            return HeadError{400};
        }
        const std::string_view value = TrimBlanks(line.substr(colon + 1));
        // Control bytes other than tab, and DEL, are refused in values; bytes from 0x80 up pass
        // whether char is signed or not, so UTF-8 text is kept.
        if (std::any_of(value.begin(), value.end(),
                        [](char c) { return (c >= 0 && c < 0x20 && c != '\t') || c == 0x7f; })) {
            return HeadError{400};
        }
        // Names are lower-cased here, which is why Header and HeaderLines must be asked with
        // lower-case names; values keep their case.
        request.headers.emplace_back(Lower(line.substr(0, colon)), std::string(value));
    }
    return request;
}

bool HttpRequest::HasParam(std::string_view name) const {
    return std::any_of(params.begin(), params.end(),
                       [&](const auto& param) { return param.first == name; });
}

// Both an absent name and a present name with an empty value give empty; HasParam tells the two
// apart.
std::string HttpRequest::Param(std::string_view name) const {
    for (const auto& [key, value] : params) {
        if (key == name) {
            return value;
        }
    }
    return {};
}

std::string HttpRequest::Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (key == name) {
            return value;
        }
    }
    return {};
}

std::vector<std::string> HttpRequest::HeaderLines(std::string_view name) const {
    std::vector<std::string> lines;
    for (const auto& [key, value] : headers) {
        if (key == name) {
            lines.push_back(value);
        }
    }
    return lines;
}

// The Connection value is searched as a lower-cased substring. HTTP/1.0 stays open only when it
// holds "keep-alive", and HTTP/1.1 stays open unless it holds "close". Only the first Connection
// line is looked at.
bool HttpRequest::KeepAlive() const {
    const std::string connection = Lower(Header("connection"));
    if (minorVersion == 0) {
        return connection.find("keep-alive") != std::string::npos;
    }
    return connection.find("close") == std::string::npos;
}

} // namespace pelloria::results
