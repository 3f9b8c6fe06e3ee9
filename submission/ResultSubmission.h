#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Sending a result to the result server: the line, its scramble and the address the browser opens.

namespace pelloria {

// The server's category of a game mode and skill level; 0 when the mode has none.
int SubmissionCategory(int gameMode, int level);

// "value<TAB>category<TAB>typed name<TAB>plo<TAB>exe".
std::string SubmissionLine(int value, int submissionCategory, std::string_view typedName);

// The key both the game and the result server know.
inline constexpr std::array<std::uint8_t, 10> kSubmissionKey{80, 69, 76, 76, 79,
                                                             82, 73, 65, 26, 11};

// Two check bytes in front, each byte chained to the one before and keyed, three decimal digits
// per byte.
std::string ScrambleSubmission(std::string_view text);

// The text back, or nothing when the digits are malformed or a check byte does not match.
std::optional<std::string> UnscrambleSubmission(std::string_view digits);

// PELLORIA_RESULT_SERVER, or our placeholder address when it is not set.
std::string ResultServerAddress();

// The address that submits a scrambled line.
std::string SubmissionUrl(std::string_view server, std::string_view scrambled);

} // namespace pelloria
