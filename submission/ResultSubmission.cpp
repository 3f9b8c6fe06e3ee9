#include "submission/ResultSubmission.h"

#include "persist/ModeTable.h"

#include <cstdlib>
#include <vector>

namespace pelloria {

namespace {

constexpr std::uint8_t kFirstChain = 193;
constexpr std::uint8_t kCheckMask = 175;
constexpr std::string_view kDefaultServer = "https://results.pelloria.example";
constexpr std::string_view kSubmitPath = "/cgi-bin/gameres.pl?g=plo&e=";

std::array<std::uint8_t, 2> CheckBytes(std::string_view text) {
    unsigned sum = 0, masked = 0;
    for (unsigned char b : text) {
        sum += b;
        masked += b ^ kCheckMask;
    }
    return {static_cast<std::uint8_t>(sum), static_cast<std::uint8_t>(masked)};
}

} // namespace

// The result server's own numbering (the table of modes holds it): its
// tables are kept by these numbers, so ours must follow them.
int SubmissionCategory(int gameMode, int level) {
    if (!IsGameMode(gameMode) || !IsSkillLevel(level)) {
        return 0;
    }
    return ModeOf(gameMode).resultCategories[static_cast<std::size_t>(level)];
}

// The server reads these five fields in this order, the last two fixed words
// it expects from this game: the line is its format, not ours to change.
std::string SubmissionLine(int value, int submissionCategory, std::string_view typedName) {
    return std::to_string(value) + '\t' + std::to_string(submissionCategory) + '\t' +
           std::string(typedName) + "\tplo\texe";
}

std::string ScrambleSubmission(std::string_view text) {
    const auto check = CheckBytes(text);
    std::string plain{static_cast<char>(check[0]), static_cast<char>(check[1])};
    plain += text;
    std::string digits;
    std::uint8_t previous = kFirstChain;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const auto b = static_cast<std::uint8_t>(plain[i]);
        const unsigned e = b ^ previous ^ kSubmissionKey[i % kSubmissionKey.size()];
        digits += static_cast<char>('0' + e / 100);
        digits += static_cast<char>('0' + e / 10 % 10);
        digits += static_cast<char>('0' + e % 10);
        previous = b;
    }
    return digits;
}

std::optional<std::string> UnscrambleSubmission(std::string_view digits) {
    if (digits.size() < 6 || digits.size() % 3 != 0) {
        return std::nullopt;
    }
    std::string plain;
    std::uint8_t previous = kFirstChain;
    for (std::size_t i = 0; i * 3 < digits.size(); ++i) {
        unsigned e = 0;
        for (char c : digits.substr(i * 3, 3)) {
            if (c < '0' || c > '9') {
                return std::nullopt;
            }
            e = e * 10 + static_cast<unsigned>(c - '0');
        }
        if (e > 255) {
            return std::nullopt;
        }
        previous = static_cast<std::uint8_t>(e ^ previous ^ kSubmissionKey[i % 10]);
        plain += static_cast<char>(previous);
    }
    const std::string text = plain.substr(2);
    const auto check = CheckBytes(text);
    if (static_cast<std::uint8_t>(plain[0]) != check[0] ||
        static_cast<std::uint8_t>(plain[1]) != check[1]) {
        return std::nullopt;
    }
    return text;
}

std::string ResultServerAddress() {
    const char* server = std::getenv("PELLORIA_RESULT_SERVER");
    return server && *server ? std::string(server) : std::string(kDefaultServer);
}

std::string SubmissionUrl(std::string_view server, std::string_view scrambled) {
    std::string url(server);
    while (!url.empty() && url.back() == '/') {
        url.pop_back();
    }
    return url + std::string(kSubmitPath) + std::string(scrambled);
}

} // namespace pelloria
