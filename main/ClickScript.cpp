/*
 * Reads a scripted game. The text is split into lines and words, and lines that are blank or start
 * with '#' are skipped. Each other line becomes one ScriptStep chosen by its first word; a first
 * word of digits and minus signs is a left click's X. The first bad line stops the reading with an
 * error naming that line. LoadClickScript first reads the file, at most kMaxScriptBytes, and puts
 * its path before any error.
 */
#include "main/ClickScript.h"

#include "persist/KeyBindings.h"
#include "platform/FileBytes.h"
#include "platform/KeyCodes.h"
#include "platform/PrintableText.h"
#include "platform/Translate.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <span>

namespace pelloria {

namespace {

// 1 << 20 is 1,048,576 bytes, the "1 MB" of the message.
constexpr std::uintmax_t kMaxScriptBytes = 1 << 20;
// One hour, 3,600,000 ms, is the bound that waits and celebrations accept.
constexpr int kMaxWaitMs = 3600 * 1000;
constexpr int kClientWidth = 800;
constexpr int kClientHeight = 600;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// A word quoted back in a message is cut after this many bytes.
constexpr std::size_t kMaxQuotedBytes = 40;

// A word from the script as a message may show it.
std::string Quoted(std::string_view word) { return PrintableText(word, kMaxQuotedBytes); }

// Splits on spaces, tabs and carriage returns, so CRLF line ends leave no stray word; a blank line
// gives no words.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (true) {
        at = line.find_first_not_of(" \t\r", at);
        if (at == std::string_view::npos) {
            return words;
        }
        const std::size_t end = std::min(line.find_first_of(" \t\r", at), line.size());
        words.push_back(line.substr(at, end - at));
        at = end;
    }
}

// The whole word must be a decimal number within low..high, bounds included: "12a", "" and "+5"
// all fail, since from_chars takes no '+'.
bool Number(std::string_view text, int low, int high, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= low &&
           value <= high;
}

// A position inside the client area from two words.
std::string Point(std::span<const std::string_view> words, ScriptStep& step) {
    if (words.size() != 2) {
        return Tr("a click needs X and Y");
    }
    if (!Number(words[0], 0, kClientWidth - 1, step.x) ||
        !Number(words[1], 0, kClientHeight - 1, step.y)) {
        return Tr("a click must lie within 0..799 x 0..599");
    }
    return {};
}

// `words` is never empty here, because the caller skips lines without words.
std::string Step(const std::vector<std::string_view>& words, ScriptStep& step) {
    const std::string_view verb = words[0];
    const std::span<const std::string_view> rest(words.begin() + 1, words.end());
    if (verb == "wait" || verb == "celebrate") {
        step.kind = verb == "wait" ? ScriptStep::Kind::kWait : ScriptStep::Kind::kCelebrate;
        if (rest.size() != 1 || !Number(rest[0], 0, kMaxWaitMs, step.milliseconds)) {
            return verb == "wait" ? Tr("wait needs milliseconds from 0 to 3600000")
                                  : Tr("celebrate needs milliseconds from 0 to 3600000");
        }
        return {};
    }
    if (verb == "rclick") {
        step.kind = ScriptStep::Kind::kRightClick;
        return Point(rest, step);
    }
    if (verb == "key") {
        step.kind = ScriptStep::Kind::kKey;
        // Anything but exactly one word leaves the name empty. A "Shift+" prefix (6 bytes) sets
        // kModShift and is cut before the lookup, while `key` keeps the word as written.
        std::string_view name = rest.size() == 1 ? rest[0] : std::string_view();
        if (name.starts_with("Shift+")) {
            step.modifiers = kModShift;
            name.remove_prefix(6);
        }
        step.keyCode = KeyFromName(name);
        if (step.keyCode == 0) {
            return Tr("key needs a key name such as Left, Space, Enter, Escape, P, F5, PadA "
                      "(Shift+ before it holds Shift)");
        }
        step.key = std::string(rest[0]);
        return {};
    }
    if (verb == "aim") {
        step.kind = ScriptStep::Kind::kAim;
        double degrees = 0;
        const std::string text = rest.size() == 1 ? std::string(rest[0]) : std::string();
        char* end = nullptr;
        // strtod must use the whole word. "nan" parses but fails both comparisons, and the
        // negations turn that into a rejection.
        degrees = std::strtod(text.c_str(), &end);
        if (text.empty() || end != text.c_str() + text.size() || !(degrees >= -90) ||
            !(degrees <= 90)) {
            return Tr("aim needs degrees from -90 to 90 (0 straight up, negative to the left)");
        }
        step.degrees = degrees;
        return {};
    }
    // A first word of digits and '-' is a click's X, so the whole line goes to Point. "100 200"
    // clicks at (100, 200), while "--5 3" passes here and fails in Number.
    if (verb.find_first_not_of("0123456789-") != std::string_view::npos) {
        return Format(Tr("unknown step '%s'"), Quoted(verb).c_str());
    }
    step.kind = ScriptStep::Kind::kClick;
    return Point(words, step);
}

} // namespace

bool ParseClickScript(std::string_view text, ClickScript& script, std::string& error) {
    // Steps from earlier calls are cleared first; after a bad line, the script keeps the steps
    // read before it.
    script.steps.clear();
    int number = 0;
    // Editors on some desktops begin a UTF-8 text with a byte-order mark.
    std::size_t at = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, end - at);
        // With no final newline, end is text.size(), so `at` passes the end and the loop stops.
        at = end + 1;
        // Every line is counted, blank and comment lines too, so the numbers match the file's own
        // lines.
        ++number;
        const auto words = Words(line);
        if (words.empty() || words[0].starts_with('#')) {
            continue;
        }
        ScriptStep step;
        step.line = number;
        const std::string problem = Step(words, step);
        if (!problem.empty()) {
            error = Format(Tr("line %d: %s"), number, problem.c_str());
            return false;
        }
        script.steps.push_back(std::move(step));
    }
    return true;
}

bool LoadClickScript(const std::filesystem::path& path, ClickScript& script, std::string& error) {
    std::string text;
    // Each FileRead answer either returns or breaks, so parsing runs only on kOk.
    switch (ReadFileBytes(path, text, kMaxScriptBytes)) {
    case FileRead::kOk: break;
    case FileRead::kTooLarge:
        error = Format(Tr("%s: larger than 1 MB"), path.string().c_str());
        return false;
    case FileRead::kUnreadable:
        error = Format(Tr("%s: cannot be read"), path.string().c_str());
        return false;
    }
    if (!ParseClickScript(text, script, error)) {
        error = path.string() + ": " + error;
        return false;
    }
    return true;
}

} // namespace pelloria
