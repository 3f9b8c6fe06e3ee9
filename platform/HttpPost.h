#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

// Sends bytes to a web address with libcurl and reads the answer: how the
// game hands a finished game's recording to the result server.

namespace pelloria {

struct HttpPostAnswer {
    bool reached = false; // an answer came; else `error` says why not
    long status = 0;
    std::string body;
    std::string error;
};

// POSTs `body` as application/octet-stream; gives up after `timeout`, and
// keeps at most `largestAnswer` bytes of the answer.
HttpPostAnswer HttpPost(const std::string& url, const std::vector<std::uint8_t>& body,
                        std::chrono::milliseconds timeout, std::size_t largestAnswer = 64 * 1024);

// The text with every byte outside the unreserved ones written as %XX, for a query.
std::string EscapeQueryValue(const std::string& text);

} // namespace pelloria
