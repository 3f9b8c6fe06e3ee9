/*
 * Checks a result sent in an address, in this order: the game code, the scrambled text's length,
 * its unscrambling, then five tab-separated fields. The fourth and fifth must be the game's and
 * program's codes, the second a known category, the first a value in that category's range, and
 * the third a printable name of at most kLongestName bytes. The first check that fails returns its
 * message as a SubmissionError.
 */
#include "server/Submission.h"

#include "server/Categories.h"
#include "submission/ResultSubmission.h"

#include <optional>
#include <vector>

namespace pelloria::results {

namespace {

constexpr std::string_view kGameCode = "plo";
constexpr std::string_view kProgramCode = "exe";
// 1 + 1 + 100 + 1 + 1 tab-separated fields of at most 100 bytes, scrambled to 3 digits a byte.
constexpr std::size_t kLongestScramble = 3 * 2 + 3 * 200;
// Values longer than this cannot be in range, and reading them would overflow.
constexpr std::size_t kMostDigits = 10;

// Text with no tab gives one field, and n tabs give n + 1, empty ones kept: "a\t\tb" gives "a",
// "", "b".
std::vector<std::string_view> SplitAtTabs(std::string_view text) {
    std::vector<std::string_view> fields;
    for (;;) {
        const auto tab = text.find('\t');
        fields.push_back(text.substr(0, tab));
        if (tab == std::string_view::npos) {
            return fields;
        }
        text.remove_prefix(tab + 1);
    }
}

} // namespace

std::optional<std::int64_t> ReadPlainNumber(std::string_view text) {
    // A leading zero is refused, so "7" is read but "07" is not, and so is anything over 10
    // digits. The largest accepted text, 9999999999, fits an int64 easily, so the loop cannot
    // overflow.
    if (text.empty() || text.size() > kMostDigits || (text.size() > 1 && text[0] == '0')) {
        return std::nullopt;
    }
    std::int64_t number = 0;
    for (char c : text) {
        // Signs, spaces and any other non-digit are refused.
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        number = number * 10 + (c - '0');
    }
    return number;
}

// Printable ASCII: the game's name field offers nothing else.
bool IsPrintableName(std::string_view name) {
    for (unsigned char c : name) {
        if (c < 0x20 || c > 0x7e) {
            return false;
        }
    }
    return true;
}

std::variant<Submission, SubmissionError> ReadSubmission(std::string_view gameCode,
                                                         std::string_view scrambled) {
    if (gameCode != kGameCode) {
        return SubmissionError{"the game code is not \"plo\""};
    }
    if (scrambled.empty()) {
        return SubmissionError{"there is no result in the address"};
    }
    // The length is checked before unscrambling, so an oversized address costs no further work.
    if (scrambled.size() > kLongestScramble) {
        return SubmissionError{"the result is too long"};
    }
    const std::optional<std::string> line = UnscrambleSubmission(scrambled);
    if (!line) {
        return SubmissionError{"the result is damaged: its digits or check bytes do not match"};
    }
    const auto fields = SplitAtTabs(*line);
    if (fields.size() != 5) {
        return SubmissionError{"the result does not have its five fields"};
    }
    if (fields[3] != kGameCode || fields[4] != kProgramCode) {
        return SubmissionError{"the result is not from this game"};
    }
    const auto category = ReadPlainNumber(fields[1]);
    // The upper bound is checked before narrowing to int, so a large number cannot wrap around
    // into a valid category.
    if (!category || *category > kLastCategory || !IsCategory(static_cast<int>(*category))) {
        return SubmissionError{"the category is not one of 1 to 16"};
    }
    Submission submission;
    submission.category = static_cast<int>(*category);
    // Read after the category, since the allowed range depends on it.
    const auto value = ReadPlainNumber(fields[0]);
    if (!value || *value < SmallestValue(submission.category) ||
        *value > LargestValue(submission.category)) {
        return SubmissionError{"the " + ValueLabel(submission.category) +
                               " must be a number from " +
                               std::to_string(SmallestValue(submission.category)) + " to " +
                               std::to_string(LargestValue(submission.category))};
    }
    submission.value = *value;
    // Counts bytes; with the printable-ASCII check below, bytes and characters are the same thing.
    if (fields[2].size() > kLongestName) {
        return SubmissionError{"the name is longer than 100 characters"};
    }
    if (!IsPrintableName(fields[2])) {
        return SubmissionError{"the name holds characters the game cannot type"};
    }
    submission.name = ShownName(fields[2]);
    return submission;
}

// A name that is empty or only spaces is shown as Anonymous; any other name is kept as sent,
// spaces included.
std::string ShownName(std::string_view name) {
    // The game stores a row with an empty name field too.
    return name.find_first_not_of(' ') == std::string_view::npos ? "Anonymous" : std::string(name);
}

} // namespace pelloria::results
