#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The game's texts in the player's language. The catalogues are gettext's
// compiled .mo files, built with the game into the pack's locale/ folder and
// read here directly, so that a language works whether or not the system has
// that locale installed.

namespace pelloria {

// The language that shows every text longer and accented, to find texts that
// miss the catalogue or do not fit their place.
inline constexpr std::string_view kPseudoLanguage = "pseudo";

// Chooses the language: a code such as "de" or "pt_BR", the pseudo-language,
// or empty for the desktop's (LANGUAGE, LC_ALL, LC_MESSAGES, LANG). Catalogues
// are read from `localeFolder`/CODE/LC_MESSAGES/pelloria.mo. Answers the code
// now in use, empty for English.
std::string SetLanguage(const std::filesystem::path& localeFolder, std::string_view language);
// The code in use, empty for English.
const std::string& CurrentLanguage();
// The languages with a catalogue in the folder, sorted by code.
std::vector<std::string> AvailableLanguages(const std::filesystem::path& localeFolder);
// The language's own name ("Deutsch"), or the code when unknown.
std::string LanguageName(std::string_view code);
// The desktop's language as the environment gives it, e.g. "de_DE"; empty when none.
std::string DesktopLanguage();

// The text in the current language; the English when the catalogue lacks it.
// The result lives as long as the language stays.
const char* Tr(const char* english);
// The same for a text whose translation depends on where it stands: the
// context tells two uses of the same English apart.
const char* TrC(const char* context, const char* english);
// Marks a text for the catalogue where it is only named, translated later by Tr.
constexpr const char* TrNoop(const char* english) { return english; }
// The same with the context TrC will be given.
constexpr const char* TrNoopC(const char*, const char* english) { return english; }

// A translated format filled in as printf does it.
template <typename... Args> std::string Format(const char* format, Args... args) {
    const int size = std::snprintf(nullptr, 0, format, args...);
    if (size <= 0) {
        return {};
    }
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, args...);
    text.resize(static_cast<std::size_t>(size));
    return text;
}

// The pack file drawn for the current language (l10n/CODE/PATH) when the
// pack has one, otherwise the path itself. Paths are relative to the pack.
std::string LocalisedFile(const std::string& packPath);

// The pseudo-language's form of a text: accented, 40 % longer, with format
// directives and markup tags kept as they are.
std::string PseudoText(std::string_view english);

// The printf directives of a text as the arguments see them ("%5.2f" and
// "%f" alike), in their order; "%%" is none.
std::vector<std::string> FormatDirectives(std::string_view text);

// The .mo file's messages, English to translation; empty when unreadable.
std::vector<std::pair<std::string, std::string>> ReadCatalogue(const std::filesystem::path& file);

} // namespace pelloria
