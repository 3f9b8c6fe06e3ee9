/*
 * Loads gettext message catalogues and looks up the game's texts in them. SetLanguage chooses a
 * language from a given code or from the desktop environment and reads its MO file from the locale
 * folder. It drops translations whose printf directives differ from the English, and it fills the
 * shared Languages state while holding its mutex. Tr and TrC then return the translation or the
 * English text, or in the pseudo-language an accented, lengthened copy that PseudoText makes once
 * and caches. FormatDirectives and PseudoText both walk printf directives with the same helpers.
 */
#include "platform/Translate.h"

#include "platform/FileBytes.h"
#include "platform/Log.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <unordered_map>

namespace pelloria {

namespace {

namespace fs = std::filesystem;

// The gettext MO magic number. Reading it in either byte order tells whether the catalogue's words
// are swapped.
constexpr std::uint32_t kMoMagic = 0x950412DE;
constexpr std::string_view kDomain = "pelloria";

// One process-wide instance whose fields are guarded by lock. An empty code means the English
// texts are in use.
struct Languages {
    std::mutex lock;
    std::string code;
    bool pseudo = false;
    std::unordered_map<std::string, std::string> messages;
    // Elements of an unordered_map stay put when it grows, so strings handed out by Tr remain
    // valid as later texts are added.
    std::unordered_map<std::string, std::string> pseudoTexts; // made on first use
};

Languages& State() {
    static Languages state;
    return state;
}

fs::path CatalogueFile(const fs::path& folder, std::string_view code) {
    // The gettext layout: <folder>/<code>/LC_MESSAGES/pelloria.mo.
    return folder / std::string(code) / "LC_MESSAGES" / (std::string(kDomain) + ".mo");
}

// "pt_BR.UTF-8@euro" is looked for as "pt_BR", then "pt".
std::vector<std::string> Candidates(std::string_view locale) {
    // The code is cut at the first '.' or '@'. An empty code, "C" and "POSIX" give no candidates,
    // meaning English.
    std::string code(locale.substr(0, locale.find_first_of(".@")));
    std::vector<std::string> candidates;
    if (code.empty() || code == "C" || code == "POSIX") {
        return candidates;
    }
    candidates.push_back(code);
    // Without the region, as a fallback.
    if (const auto cut = code.find('_'); cut != std::string::npos) {
        candidates.push_back(code.substr(0, cut));
    }
    return candidates;
}

std::uint32_t Word(const std::vector<std::uint8_t>& bytes, std::size_t at, bool swapped) {
    // Reads past the end give 0, so a damaged table yields empty entries, never bytes outside the
    // file.
    if (at + 4 > bytes.size()) {
        return 0;
    }
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        // Swapped words are read most significant byte first.
        const int shift = swapped ? 8 * (3 - i) : 8 * i;
        value |= static_cast<std::uint32_t>(bytes[at + static_cast<std::size_t>(i)]) << shift;
    }
    return value;
}

// A string of the table at `table`, entry `index`; empty when it lies outside the file.
std::string Entry(const std::vector<std::uint8_t>& bytes, std::uint32_t table, std::uint32_t index,
                  bool swapped) {
    // Each table entry is 8 bytes: a string's length, then its offset in the file.
    const std::size_t at = static_cast<std::size_t>(table) + 8 * static_cast<std::size_t>(index);
    const std::uint32_t length = Word(bytes, at, swapped);
    const std::uint32_t offset = Word(bytes, at + 4, swapped);
    // A string reaching past the end comes back empty, and ReadCatalogue skips empty strings.
    if (static_cast<std::size_t>(offset) + length > bytes.size()) {
        return {};
    }
    return std::string(reinterpret_cast<const char*>(bytes.data()) + offset, length);
}

std::string Utf8(char32_t c) {
    std::string out;
    // Up to three bytes, which is enough here: every accented letter used lies below U+0800 and
    // takes two.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// The accented look of an ASCII letter in the pseudo-language; 0 for one kept.
char32_t Accented(char c) {
    // Every value here is below U+0800, so its UTF-8 form is two bytes, which PseudoWord counts
    // on.
    static const std::map<char, char32_t> accents{
        {'a', U'á'}, {'e', U'é'}, {'i', U'î'}, {'o', U'ö'}, {'u', U'ü'}, {'c', U'ç'},
        {'n', U'ñ'}, {'s', U'ś'}, {'z', U'ż'}, {'l', U'ł'}, {'y', U'ÿ'}, {'A', U'Á'},
        {'E', U'É'}, {'I', U'Î'}, {'O', U'Ö'}, {'U', U'Ü'}, {'C', U'Ç'}, {'N', U'Ñ'},
        {'S', U'Ś'}, {'Z', U'Ż'}, {'L', U'Ł'}, {'Y', U'Ÿ'}};
    const auto found = accents.find(c);
    return found == accents.end() ? 0 : found->second;
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A word of letters, accented and lengthened by 40 % with its own vowels.
std::string PseudoWord(std::string_view word) {
    std::string out;
    std::string filler;
    for (char c : word) {
        const char32_t accented = Accented(c);
        out += accented ? Utf8(accented) : std::string(1, c);
        // The filler gathers the word's own vowels in accented form; a word without vowels uses é.
        if (std::string_view("aeiouAEIOU").find(c) != std::string_view::npos) {
            filler += Utf8(accented);
        }
    }
    if (filler.empty()) {
        filler = Utf8(U'é');
    }
    // Example: "Save" has 4 letters, so (16 + 5) / 10 = 2 extra. The filler is "áé", and the
    // result is "Śávéáé".
    const std::size_t extra = (word.size() * 4 + 5) / 10; // 40 %, rounded
    for (std::size_t i = 0, at = 0; i < extra; ++i) {
        // The filler's characters, two bytes each.
        out += filler.substr(at, 2);
        // The filler wraps around when the word needs more characters than it holds.
        at = (at + 2) % filler.size();
    }
    return out;
}

// The length of a printf directive starting at `at` (a "%"), or 0.
std::size_t DirectiveLength(std::string_view text, std::size_t at) {
    std::size_t end = at + 1;
    // Skips flags, digits, position, precision and 'l' modifiers; the next character is taken as
    // the conversion. Example: "%5.2lf" has length 6.
    while (end < text.size() &&
           std::string_view("0123456789$.-+ #l").find(text[end]) != std::string_view::npos) {
        ++end;
    }
    return end < text.size() ? end - at + 1 : 0;
}

// What a printf directive at `at` (a "%") takes from the arguments: its
// position, stars and length and conversion, without the flags, width and
// precision, which only change how it looks. `at` moves past it.
std::string DirectiveKind(std::string_view text, std::size_t& at) {
    std::string kind;
    ++at;
    const auto take = [&](std::string_view set, bool keep) {
        while (at < text.size() && set.find(text[at]) != std::string_view::npos) {
            if (keep || text[at] == '*') {
                kind += text[at];
            }
            ++at;
        }
    };
    // A positional "n$" is kept, since it picks which argument is read.
    const std::size_t digits = text.find_first_not_of("0123456789", at);
    if (digits != std::string_view::npos && digits > at && text[digits] == '$') {
        kind.append(text.substr(at, digits - at + 1));
        at = digits + 1;
    }
    // Flags are dropped, and width and precision are dropped too, except for stars, which consume
    // an argument.
    take("-+ #0'", false);
    take("0123456789*", false);
    take(".0123456789*", false);
    // Example: "%1$-5.2ld" yields "1$ld", and "%*d" yields "*d".
    take("hlLqjzt", true);
    if (at >= text.size()) {
        return kind + "?"; // a "%" with nothing after it
    }
    kind += text[at++];
    return kind;
}

} // namespace

std::vector<std::string> FormatDirectives(std::string_view text) {
    std::vector<std::string> directives;
    for (std::size_t at = text.find('%'); at != std::string_view::npos; at = text.find('%', at)) {
        // "%%" prints a percent sign and takes no argument.
        if (at + 1 < text.size() && text[at + 1] == '%') {
            at += 2;
            continue;
        }
        // DirectiveKind moves at past the directive, and the search resumes there.
        directives.push_back(DirectiveKind(text, at));
    }
    return directives;
}

std::vector<std::pair<std::string, std::string>> ReadCatalogue(const fs::path& file) {
    std::vector<std::pair<std::string, std::string>> messages;
    std::vector<std::uint8_t> bytes;
    // 16 MiB.
    constexpr std::uintmax_t kLargestCatalogue = 16 << 20;
    // 20 bytes hold the header words read below: magic, revision, count and two table offsets.
    if (ReadFileBytes(file, bytes, kLargestCatalogue) != FileRead::kOk || bytes.size() < 20) {
        return messages;
    }
    // The magic is tried in little-endian order first; if it fails, the words are read swapped.
    const bool swapped = Word(bytes, 0, false) != kMoMagic;
    if (Word(bytes, 0, swapped) != kMoMagic) {
        return messages;
    }
    const std::uint32_t count = Word(bytes, 8, swapped);
    const std::uint32_t originals = Word(bytes, 12, swapped);
    const std::uint32_t translations = Word(bytes, 16, swapped);
    // A rough bound on count only; Entry checks each string itself.
    if (static_cast<std::uint64_t>(count) * 8 > bytes.size()) {
        return messages;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string english = Entry(bytes, originals, i, swapped);
        std::string translated = Entry(bytes, translations, i, swapped);
        // Plural forms are not used: the first form stands for all.
        english = english.substr(0, english.find('\0'));
        translated = translated.substr(0, translated.find('\0'));
        // The MO header is the entry with an empty original, so it is skipped here along with
        // empty translations.
        if (!english.empty() && !translated.empty()) {
            messages.emplace_back(std::move(english), std::move(translated));
        }
    }
    return messages;
}

namespace {

// A text is used as a printf format with the English text's arguments: a
// translation that asks for others would read what was never passed.
void DropOtherFormats(std::vector<std::pair<std::string, std::string>>& messages,
                      std::string_view code) {
    // Shared by every call, so each dropped message is logged once per language per run.
    static std::set<std::string> told; // once a run, however often the language is chosen
    std::erase_if(messages, [code](const std::pair<std::string, std::string>& message) {
        // A context goes before the English, joined by an EOT character.
        const std::string_view key = message.first;
        // A key may carry a context before EOT; only the English after it is compared.
        const std::size_t context = key.find('\x04');
        const std::string_view english =
            context == std::string_view::npos ? key : key.substr(context + 1);
        // Directive lists must match in count and order. Example: "%d of %s" gives {d, s}, so a
        // translation "%s: %d" is dropped.
        if (FormatDirectives(english) == FormatDirectives(message.second)) {
            return false;
        }
        // insert fails when this language and message were already reported, and then the message
        // is dropped silently.
        if (!told.insert(std::string(code) + '\x04' + message.first).second) {
            return true;
        }
        Log("i18n", LogLevel::kWarning,
            "the " + std::string(code) + " catalogue translates \"" + std::string(english) +
                "\" with other format directives (\"" + message.second +
                "\"); the English text is used");
        return true;
    });
}

} // namespace

std::string DesktopLanguage() {
    // The variables are tried in gettext's order of precedence.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // A variable that is set but empty counts as unset.
        if (value && *value) {
            return value;
        }
    }
    return {};
}

std::string SetLanguage(const fs::path& localeFolder, std::string_view language) {
    std::vector<std::string> candidates;
    if (language.empty()) {
        // LANGUAGE is a list in order of preference.
        const std::string desktop = DesktopLanguage();
        std::string_view rest = desktop;
        while (!rest.empty()) {
            // Example: "pt_BR:fr" gives the candidates pt_BR, pt and fr.
            const std::string_view one = rest.substr(0, rest.find(':'));
            for (std::string& code : Candidates(one)) {
                candidates.push_back(std::move(code));
            }
            // min keeps the last item, which has no trailing colon, from removing past the end.
            rest.remove_prefix(std::min(rest.size(), one.size() + 1));
        }
    } else {
        candidates = Candidates(language);
    }
    Languages& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    // State is reset first, so when no candidate works the game runs in English.
    state.code.clear();
    state.pseudo = false;
    state.messages.clear();
    state.pseudoTexts.clear();
    for (const std::string& code : candidates) {
        if (code == kPseudoLanguage) {
            state.code = code;
            state.pseudo = true;
            break;
        }
        // English stops the search; later candidates are not tried.
        if (code == "en") {
            break; // the game's own
        }
        auto messages = ReadCatalogue(CatalogueFile(localeFolder, code));
        DropOtherFormats(messages, code);
        // A missing, damaged or fully dropped catalogue moves on to the next candidate.
        if (!messages.empty()) {
            state.code = code;
            state.messages.insert(messages.begin(), messages.end());
            break;
        }
    }
    // Empty when English was chosen.
    return state.code;
}

const std::string& CurrentLanguage() { return State().code; }

std::vector<std::string> AvailableLanguages(const fs::path& localeFolder) {
    std::vector<std::string> codes;
    std::error_code error;
    // With an error_code, a missing folder gives an empty list rather than an exception.
    for (const auto& entry : fs::directory_iterator(localeFolder, error)) {
        const std::string code = entry.path().filename().string();
        // Only folders that hold a catalogue count as languages.
        if (fs::is_regular_file(CatalogueFile(localeFolder, code), error)) {
            codes.push_back(code);
        }
    }
    std::sort(codes.begin(), codes.end());
    return codes;
}

std::string LanguageName(std::string_view code) {
    // The empty code maps to "English", since CurrentLanguage is empty for English.
    static const std::map<std::string_view, std::string_view> names{{"", "English"},
                                                                    {"en", "English"},
                                                                    {"de", "Deutsch"},
                                                                    {"es", "Español"},
                                                                    {"fr", "Français"},
                                                                    {"it", "Italiano"},
                                                                    {"pl", "Polski"},
                                                                    {"pt_BR", "Português (Brasil)"},
                                                                    {kPseudoLanguage, "Pśéüdö"}};
    const auto found = names.find(code);
    // An unlisted code is shown as the code itself.
    return std::string(found == names.end() ? code : found->second);
}

const char* Tr(const char* english) {
    Languages& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    if (state.pseudo) {
        // The pseudo-text is made on the first request for an English text and reused after that.
        auto [at, made] = state.pseudoTexts.try_emplace(english);
        if (made) {
            at->second = PseudoText(english);
        }
        // The pointer stays valid until the next SetLanguage clears the maps.
        return at->second.c_str();
    }
    const auto found = state.messages.find(english);
    // Returns either the caller's own English pointer or one into messages.
    return found == state.messages.end() ? english : found->second.c_str();
}

const char* TrC(const char* context, const char* english) {
    // gettext keeps a context before the English, joined by an EOT character.
    const std::string key = std::string(context) + '\x04' + english;
    Languages& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    if (!state.pseudo) {
        const auto found = state.messages.find(key);
        return found == state.messages.end() ? english : found->second.c_str();
    }
    // The cache is keyed with the context, but the text is made from the English alone, so the
    // same English in two contexts gets the same text.
    auto [at, made] = state.pseudoTexts.try_emplace(key);
    if (made) {
        at->second = PseudoText(english);
    }
    return at->second.c_str();
}

std::string LocalisedFile(const std::string& packPath) {
    const std::string& code = CurrentLanguage();
    // For English the pack path is used unchanged.
    if (code.empty()) {
        return packPath;
    }
    // A relative path, so it resolves against the working directory.
    const fs::path localised = fs::path("l10n") / code / packPath;
    std::error_code error;
    return fs::is_regular_file(localised, error) ? localised.string() : packPath;
}

std::string PseudoText(std::string_view english) {
    std::string out;
    std::size_t at = 0;
    while (at < english.size()) {
        const char c = english[at];
        if (c == '<') {
            // A markup tag stays as it is.
            const std::size_t end = english.find('>', at);
            // An unclosed '<' is copied alone and the rest is processed normally.
            const std::size_t length = end == std::string_view::npos ? 1 : end - at + 1;
            out += english.substr(at, length);
            at += length;
        } else if (c == '%') {
            // A "%" with nothing usable after it is copied as one character.
            const std::size_t length = std::max<std::size_t>(1, DirectiveLength(english, at));
            out += english.substr(at, length);
            at += length;
        } else if (IsLetter(c)) {
            std::size_t end = at;
            while (end < english.size() && IsLetter(english[end])) {
                ++end;
            }
            out += PseudoWord(english.substr(at, end - at));
            at = end;
        } else {
            // Other bytes, including those of non-ASCII UTF-8 characters, are copied unchanged.
            out += c;
            ++at;
        }
    }
    return out;
}

} // namespace pelloria
