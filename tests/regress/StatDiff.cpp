// Compares the statistics lines of scripted games with the expected ones,
// key by key, and says in words what differs:
//   regress_statdiff LABEL EXPECTED ACTUAL [KEY...]
// With keys, only those are compared (a replay against its game). Exit code
// 0 when they agree, 1 when not, 2 when a file cannot be read.

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

// Board cells come as one flat array read row by row, 17 to a row, so cell 40 is printed as row 2,
// column 6.
constexpr int kColumns = 17;

// Adds one JSON value per non-empty line and returns false only when the file cannot be opened.
// Parsing with exceptions switched off turns a malformed line into a discarded value instead of
// stopping the program.
bool ReadLines(const char* path, std::vector<Json>& lines) {
    std::ifstream in(path);
    if (!in) {
        return false;
    }
    std::string text;
    while (std::getline(in, text)) {
        if (!text.empty()) {
            lines.push_back(Json::parse(text, nullptr, false));
        }
    }
    return true;
}

// Returns the number of differing cells. When the two boards cannot be compared cell by cell,
// because either is not an array or their lengths differ, it prints both whole values and returns
// 1.
int DiffBoard(const std::string& where, const Json& expected, const Json& actual) {
    if (!expected.is_array() || !actual.is_array() || expected.size() != actual.size()) {
        std::printf("%s: \"board\": expected %s, got %s\n", where.c_str(), expected.dump().c_str(),
                    actual.dump().c_str());
        return 1;
    }
    int differences = 0;
    for (std::size_t cell = 0; cell < expected.size(); ++cell) {
        if (expected[cell] != actual[cell]) {
            std::printf("%s: \"board\" cell %zu (row %zu, column %zu): expected %s, got %s\n",
                        where.c_str(), cell, cell / kColumns, cell % kColumns,
                        expected[cell].dump().c_str(), actual[cell].dump().c_str());
            ++differences;
        }
    }
    return differences;
}

int DiffLine(const std::string& where, const Json& expected, const Json& actual,
             const std::vector<std::string>& only) {
    // Given no keys, it compares every key of either side: first those of expected, in their
    // order, then those only actual has. A key added or dropped is therefore reported as well.
    std::vector<std::string> keys = only;
    if (keys.empty()) {
        for (const auto& [key, value] : expected.items()) {
            keys.push_back(key);
        }
        for (const auto& [key, value] : actual.items()) {
            if (!expected.contains(key)) {
                keys.push_back(key);
            }
        }
    }
    int differences = 0;
    for (const std::string& key : keys) {
        // A missing key reads as null here, so a key absent on both sides counts as equal. The
        // message below still tells absence, shown as "(none)", apart from an explicit null.
        const Json want = expected.value(key, Json());
        const Json got = actual.value(key, Json());
        if (want == got) {
            continue;
        }
        // A board is reported cell by cell, and each differing cell counts as one difference.
        if (key == "board") {
            differences += DiffBoard(where, want, got);
        } else {
            std::printf("%s: \"%s\": expected %s, got %s\n", where.c_str(), key.c_str(),
                        expected.contains(key) ? want.dump().c_str() : "(none)",
                        actual.contains(key) ? got.dump().c_str() : "(none)");
            ++differences;
        }
    }
    return differences;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s LABEL EXPECTED ACTUAL [KEY...]\n", argv[0]);
        return 2;
    }
    std::vector<Json> expected, actual;
    // Both files are read before anything is compared, and either one failing gives exit code 2.
    for (auto [path, lines] : {std::pair{argv[2], &expected}, std::pair{argv[3], &actual}}) {
        if (!ReadLines(path, *lines)) {
            std::fprintf(stderr, "%s: cannot be read\n", path);
            return 2;
        }
    }
    const std::vector<std::string> only(argv + 4, argv + argc);
    int differences = 0;
    // A different number of lines counts as one difference. Lines are then paired by position, and
    // only the lines both files have are compared.
    if (expected.size() != actual.size()) {
        std::printf("%s: %zu lines expected, %zu written\n", argv[1], expected.size(),
                    actual.size());
        ++differences;
    }
    for (std::size_t i = 0; i < expected.size() && i < actual.size(); ++i) {
        const std::string where = std::string(argv[1]) + " line " + std::to_string(i + 1);
        differences += DiffLine(where, expected[i], actual[i], only);
    }
    return differences == 0 ? 0 : 1;
}
