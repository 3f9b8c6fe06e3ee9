// The catalogue reader, the choice of language, the pseudo-language and the
// characters of the translations in the fonts.

#include "platform/Translate.h"
#include "engine/SpriteText.h"
#include "packnames/AssetNames.h"
#include "platform/FileBytes.h"
#include "platform/FontRenderer.h"
#include "platform/Utf8.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace pelloria {
namespace {

namespace fs = std::filesystem;

// Every test reads the catalogues shipped in the game's data pack, under its locale folder.
const fs::path kLocale = fs::path(PELLORIA_PACK_DIR) / "locale";

// TearDown clears the locale variables and goes back to English, so that no test leaves a language
// or an environment setting behind for the next one.
class TranslateTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
            unsetenv(name);
        }
        SetLanguage(kLocale, "en");
    }
};

// An empty choice means following the desktop; the result is the code of the catalogue taken, and
// it is empty when English stays. A region is kept only where it has its own catalogue (pt_BR);
// otherwise it is dropped, so de_DE becomes de and fr_CA, with its encoding and modifier, becomes
// fr. C, English and a language with no catalogue all give English.
TEST_F(TranslateTest, TheDesktopLocaleChoosesTheCatalogue) {
    struct Case {
        const char* variable;
        const char* value;
        const char* chosen;
    };
    const Case cases[] = {
        {"LANG", "de_DE.UTF-8", "de"},
        {"LANG", "pt_BR.UTF-8", "pt_BR"},
        {"LC_MESSAGES", "fr_CA.UTF-8@euro", "fr"},
        {"LANGUAGE", "sv:pl:de", "pl"}, // the first one with a catalogue
        {"LANG", "C.UTF-8", ""},
        {"LANG", "en_GB.UTF-8", ""},
        {"LANG", "ja_JP.UTF-8", ""},
    };
    for (const Case& c : cases) {
        setenv(c.variable, c.value, 1);
        EXPECT_EQ(SetLanguage(kLocale, ""), c.chosen) << c.variable << "=" << c.value;
        // The variable is unset at once, so the next case sees only its own.
        unsetenv(c.variable);
    }
    // The player's choice wins over the desktop.
    setenv("LANG", "de_DE.UTF-8", 1);
    // Even with LANG set to German, a named choice is taken; choosing English returns empty and
    // brings back the untranslated text.
    EXPECT_EQ(SetLanguage(kLocale, "it"), "it");
    EXPECT_STREQ(Tr("Music"), "Musica");
    EXPECT_EQ(SetLanguage(kLocale, "en"), "");
    EXPECT_STREQ(Tr("Music"), "Music");
}

TEST_F(TranslateTest, TextsComeFromTheCatalogueWithTheirContext) {
    ASSERT_EQ(SetLanguage(kLocale, "de"), "de");
    EXPECT_STREQ(Tr("Music"), "Musik");
    // TrC takes the context first: the same English "GAME ?" has two translations, told apart by
    // "new game" and "quit".
    EXPECT_STREQ(TrC("new game", "GAME ?"), "STARTEN ?");
    EXPECT_STREQ(TrC("quit", "GAME ?"), "BEENDEN ?");
    EXPECT_EQ(Format(Tr("Level %d"), 3), "Stufe 3");
    // A text the catalogue lacks stays English.
    EXPECT_STREQ(Tr("no such text"), "no such text");
    // The list holds the catalogue folders in alphabetical order; English has no catalogue, so it
    // is not in it.
    EXPECT_EQ(AvailableLanguages(kLocale),
              (std::vector<std::string>{"de", "es", "fr", "it", "pl", "pt_BR"}));
}

TEST_F(TranslateTest, ADamagedCatalogueReadsAsEmpty) {
    // A private folder is laid out like the locale folder, so the damaged file never touches the
    // pack.
    const fs::path folder = fs::temp_directory_path() / "pelloria-damaged-locale";
    const fs::path file = folder / "de" / "LC_MESSAGES" / "pelloria.mo";
    fs::create_directories(file.parent_path());
    std::string good;
    ASSERT_EQ(ReadFileBytes(kLocale / "de" / "LC_MESSAGES" / "pelloria.mo", good), FileRead::kOk);
    // Every version is built from the real German catalogue: empty, cut at 30 bytes, all bytes the
    // same, and with the header's count and table offsets (bytes 8 to 19) overwritten so that the
    // tables point past the end.
    const std::string damaged[] = {
        "", good.substr(0, 30),                                        // cut inside the tables
        std::string(good.size(), '\xff'),                              // no magic
        good.substr(0, 8) + std::string(12, '\x7f') + good.substr(20), // tables out of the file
    };
    for (const std::string& bytes : damaged) {
        // Each case overwrites the same file; the temporary stream closes at the end of the
        // statement, before the read.
        std::ofstream(file, std::ios::binary) << bytes;
        const auto messages = ReadCatalogue(file);
        // Whatever part of the catalogue is read must have no empty English key.
        for (const auto& [english, translated] : messages) {
            EXPECT_FALSE(english.empty());
        }
        // A catalogue with nothing readable leaves the game in English.
        EXPECT_EQ(SetLanguage(folder, "de").empty(), messages.empty());
        if (messages.empty()) {
            EXPECT_STREQ(Tr("Music"), "Music");
        }
    }
    fs::remove_all(folder);
}

// A .mo file of the given messages (English, translation).
std::string MoFile(const std::vector<std::pair<std::string, std::string>>& messages) {
    // Appends a 32-bit value in little-endian order, lowest byte first.
    const auto word = [](std::string& out, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            out += static_cast<char>((value >> (8 * i)) & 0xFF);
        }
    };
    const auto count = static_cast<std::uint32_t>(messages.size());
    // The header is seven 32-bit words (28 bytes), so the originals table starts at 28. Each table
    // entry holds a length and an offset, 8 bytes, so with 2 messages the translations table
    // starts at 44 and the texts at 60.
    const std::uint32_t originals = 28, translations = originals + 8 * count;
    std::uint32_t text = translations + 8 * count;
    std::string tables, texts;
    // All English texts come first, then all translations. Each is followed by a NUL that the
    // stored length does not count but the running offset does.
    for (const bool translated : {false, true}) {
        for (const auto& message : messages) {
            const std::string& one = translated ? message.second : message.first;
            word(tables, static_cast<std::uint32_t>(one.size()));
            word(tables, text);
            texts += one + '\0';
            text += static_cast<std::uint32_t>(one.size() + 1);
        }
    }
    std::string out;
    // The header is the gettext magic number, revision 0, the count, the two table offsets, and a
    // hash table of size 0 at offset 0.
    for (const std::uint32_t value : {0x950412DEu, 0u, count, originals, translations, 0u, 0u}) {
        word(out, value);
    }
    return out + tables + texts;
}

// A translation used as a format must ask for what the English passes: one
// that asks for other arguments is left out, said once in the log, and the
// English stands in its place.
TEST_F(TranslateTest, ATranslationWithOtherDirectivesGivesWayToTheEnglish) {
    const fs::path folder = fs::temp_directory_path() / "pelloria-format-locale";
    const fs::path file = folder / "de" / "LC_MESSAGES" / "pelloria.mo";
    fs::create_directories(file.parent_path());
    // Each pair tests one rule. Some are rejected: extra or different directives, a dropped
    // directive, positional arguments, and %% turned into a real directive. Others are accepted: a
    // width only, no directive, and a context joined to its text by the \x04 separator.
    std::ofstream(file, std::ios::binary) << MoFile({
        {"vs %s", "gegen %d %s %s %s %s"},
        {"Shots %d : %d", "Sch\u00fcsse %s : %d"},
        {"Balls %d", "Kugeln"},
        {"Level %d", "Stufe %3d"},
        {"Sent %d of %d", "%2$d von %1$d gesendet"},
        {"Music", "Musik"},
        {"Done 100%%", "Fertig %% %s"},
        {"quit\x04GAME %s", "BEENDEN %s"},
    });
    // Stderr is captured across both choices, so the log must name each rejected text only once in
    // all.
    testing::internal::CaptureStderr();
    ASSERT_EQ(SetLanguage(folder, "de"), "de");
    ASSERT_EQ(SetLanguage(folder, "de"), "de"); // chosen again: not told again
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Format(Tr("vs %s"), "Master"), "vs Master");
    EXPECT_EQ(Format(Tr("Shots %d : %d"), 3, 4), "Shots 3 : 4");
    EXPECT_STREQ(Tr("Balls %d"), "Balls %d");
    EXPECT_STREQ(Tr("Sent %d of %d"), "Sent %d of %d") << "positions are not this game's";
    EXPECT_STREQ(Tr("Done 100%%"), "Done 100%%");
    // A field width changes only the output, not the arguments asked for, so this translation is
    // kept.
    EXPECT_EQ(Format(Tr("Level %d"), 3), "Stufe   3") << "a width asks for nothing more";
    EXPECT_STREQ(Tr("Music"), "Musik");
    EXPECT_STREQ(TrC("quit", "GAME %s"), "BEENDEN %s");
    // Each rejected English text appears in quotes exactly once, and the accepted "Level %d" is
    // not mentioned at all.
    for (const char* english :
         {"vs %s", "Shots %d : %d", "Balls %d", "Sent %d of %d", "Done 100%%"}) {
        const std::string quoted = std::string("\"") + english + "\"";
        const std::size_t first = log.find(quoted);
        EXPECT_NE(first, std::string::npos) << english << " in\n" << log;
        EXPECT_EQ(log.find(quoted, first + 1), std::string::npos) << english << " told twice";
    }
    EXPECT_EQ(log.find("Level %d"), std::string::npos);
    fs::remove_all(folder);
}

TEST_F(TranslateTest, PseudoTextIsLongerAccentedAndKeepsMarkupAndDirectives) {
    // Tags and directives must pass through unchanged and in order, and no plain English vowel may
    // be left.
    const std::string pseudo = PseudoText("<b>Level %d</b> of %s<br>");
    EXPECT_NE(pseudo.find("<b>"), std::string::npos);
    EXPECT_NE(pseudo.find("</b>"), std::string::npos);
    EXPECT_NE(pseudo.find("<br>"), std::string::npos);
    EXPECT_LT(pseudo.find("%d"), pseudo.find("%s"));
    EXPECT_EQ(pseudo.find_first_of("aeiouAEIOU"), std::string::npos) << pseudo;
    // 40 % more letters in every word, rounded per word.
    const std::string words = "Keep an unfinished game";
    const std::u32string longer = DecodeUtf8(PseudoText(words));
    // Decoded code points are counted, not UTF-8 bytes, because accented letters take more than
    // one byte; the whole text, spaces included, must grow by at least 35%.
    EXPECT_GE(longer.size() * 100, words.size() * 135) << PseudoText(words);
}

TEST_F(TranslateTest, TranslatedLettersReachTheFonts) {
    // UTF-8 is read as characters; a lone byte keeps its Western reading.
    const FontRequest font;
    // Equal widths show that the two-byte UTF-8 sequence and the lone byte are measured as one and
    // the same character.
    EXPECT_EQ(MeasureText(font, "\xc3\xa9").width, MeasureText(font, "\xe9").width);
    EXPECT_GT(MeasureText(font, "\xc5\x81").width, 0); // Ł
    // Sprite letters: an accented letter has its own picture, lower case as upper.
    namespace names = assetnames;
    // Extra letters get pictures from kFontFirstExtra up to, but not including, kFontPictures.
    const int capital = SpriteFontPicture(U'Ą');
    EXPECT_GE(capital, names::kFontFirstExtra);
    EXPECT_LT(capital, names::kFontPictures);
    EXPECT_EQ(SpriteFontPicture(U'ą'), capital);
    EXPECT_EQ(SpriteFontPicture(U'¿'), names::kFontPictures - 6);
    // A character with no sprite picture gives -1.
    EXPECT_EQ(SpriteFontPicture(U'€'), -1);
}

} // namespace
} // namespace pelloria
