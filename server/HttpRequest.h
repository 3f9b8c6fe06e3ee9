#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// One HTTP/1.x request as the server reads it: the request line, the query's parameters and the
// header lines, each kept as sent so that repeated lines are not merged away.

namespace pelloria::results {

struct HttpRequest {
    std::string method;
    std::string path; // decoded, without the query
    std::vector<std::pair<std::string, std::string>> params;
    std::vector<std::pair<std::string, std::string>> headers; // names in lower case
    int minorVersion = 1;                                     // HTTP/1.0 or HTTP/1.1
    std::string remoteAddress;
    std::string body; // a POST's, when the server takes uploads; empty otherwise

    bool HasParam(std::string_view name) const;
    // The first value of the parameter, or empty.
    std::string Param(std::string_view name) const;
    // The first line's value, or empty; name in lower case.
    std::string Header(std::string_view name) const;
    // Every line's value, in order.
    std::vector<std::string> HeaderLines(std::string_view name) const;
    bool KeepAlive() const;
};

// The length of the request head (up to and including its empty line) at the start of the
// received bytes, or 0 while it is not complete.
std::size_t HeadLength(std::string_view received);

struct HeadError {
    int status = 400;
};

// Reads a complete head as HeadLength found it.
std::variant<HttpRequest, HeadError> ParseHead(std::string_view head);

// %XX and, in queries, '+' for a blank; false on a broken escape.
bool DecodeUrl(std::string_view text, bool plusIsBlank, std::string& into);

} // namespace pelloria::results
