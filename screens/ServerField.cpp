#include "screens/ServerField.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace pelloria {

namespace {

constexpr std::string_view kScheme = "http://";

bool IsHost(const std::string& host) {
    return !host.empty() && std::all_of(host.begin(), host.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '-';
    });
}

bool IsPort(const std::string& port) {
    // Up to five digits keep stoi from overflowing before the range check. "0" and "99999" both
    // fail.
    return !port.empty() && port.size() <= 5 &&
           std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); }) &&
           std::stoi(port) >= 1 && std::stoi(port) <= 65535;
}

} // namespace

std::string ServerFieldText(const std::string& address) {
    // rfind with a start position of 0 tests only for the prefix.
    if (address.rfind(kScheme, 0) != 0) {
        return {};
    }
    std::string rest = address.substr(kScheme.size());
    if (!rest.empty() && rest.back() == '/') {
        rest.pop_back();
    }
    // The text is split at the first colon. A second colon ends up in the port, which then fails
    // IsPort.
    const std::size_t colon = rest.find(':');
    if (colon == std::string::npos) {
        return {};
    }
    const std::string host = rest.substr(0, colon), port = rest.substr(colon + 1);
    return IsHost(host) && IsPort(port) ? host + " " + port : std::string{};
}

std::string ServerFromField(const std::string& text) {
    std::istringstream words(text);
    std::string host, port, more;
    words >> host >> port;
    // A third word makes the field invalid. A missing port leaves `port` empty, which fails
    // IsPort.
    if (words >> more || !IsHost(host) || !IsPort(port)) {
        return {};
    }
    return std::string(kScheme) + host + ":" + port + "/";
}

} // namespace pelloria
