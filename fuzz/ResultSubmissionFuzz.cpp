// What the result server reads from an address. The first byte picks the input: the digits of
// the "e" parameter as sent, or a line the fuzzer writes and the game's code scrambles, which
// reaches past the check bytes. Any input is refused with a reason or read into a row within
// the limits; a read line gives back exactly the line that was sent.

#include "server/Categories.h"
#include "server/Submission.h"
#include "submission/ResultSubmission.h"

#include <cstdlib>
#include <string_view>

using namespace pelloria;
using namespace pelloria::results;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const bool asLine = data[0] & 1;
    const std::string scrambled = asLine ? ScrambleSubmission(rest) : std::string(rest);
    const auto read = ReadSubmission("plo", scrambled);
    if (const auto* error = std::get_if<SubmissionError>(&read)) {
        if (error->reason.empty()) {
            std::abort();
        }
        return 0;
    }
    const auto& row = std::get<Submission>(read);
    if (!IsCategory(row.category) || row.value < SmallestValue(row.category) ||
        row.value > LargestValue(row.category) || row.name.empty() ||
        row.name.size() > kLongestName) {
        std::abort();
    }
    for (unsigned char c : row.name) {
        if (c < 0x20 || c > 0x7e) {
            std::abort();
        }
    }
    if (asLine && row.name != "Anonymous" &&
        SubmissionLine(static_cast<int>(row.value), row.category, row.name) != rest) {
        std::abort();
    }
    return 0;
}
