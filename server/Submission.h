#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// A submitted result read from the address's parameters, or what was wrong with them.

namespace pelloria::results {

struct Submission {
    int category = 0;
    std::int64_t value = 0;
    std::string name;
};

struct SubmissionError {
    std::string reason;
};

inline constexpr std::size_t kLongestName = 100;

// Plain decimal digits only, at most 10 of them: no sign, no blanks, no leading zeros.
std::optional<std::int64_t> ReadPlainNumber(std::string_view text);

// Printable ASCII: the game's name field offers nothing else.
bool IsPrintableName(std::string_view name);
// The name a row shows: "Anonymous" for one of blanks only.
std::string ShownName(std::string_view name);

// gameCode is the "g" parameter, scrambled the "e" parameter.
std::variant<Submission, SubmissionError> ReadSubmission(std::string_view gameCode,
                                                         std::string_view scrambled);

} // namespace pelloria::results
