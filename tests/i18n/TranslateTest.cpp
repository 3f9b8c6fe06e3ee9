// The catalogue reader, the choice of language, the pseudo-language and the
// characters of the translations in the fonts.

#include "platform/Translate.h"
#include "assets/AssetNames.h"
#include "engine/SpriteText.h"
#include "platform/FileBytes.h"
#include "platform/FontRenderer.h"
#include "platform/Utf8.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace pelloria {
namespace {

namespace fs = std::filesystem;

const fs::path kLocale = fs::path(PELLORIA_PACK_DIR) / "locale";

class TranslateTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
            unsetenv(name);
        }
        SetLanguage(kLocale, "en");
    }
};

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
        unsetenv(c.variable);
    }
    // The player's choice wins over the desktop.
    setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_EQ(SetLanguage(kLocale, "it"), "it");
    EXPECT_STREQ(Tr("Music"), "Musica");
    EXPECT_EQ(SetLanguage(kLocale, "en"), "");
    EXPECT_STREQ(Tr("Music"), "Music");
}

TEST_F(TranslateTest, TextsComeFromTheCatalogueWithTheirContext) {
    ASSERT_EQ(SetLanguage(kLocale, "de"), "de");
    EXPECT_STREQ(Tr("Music"), "Musik");
    EXPECT_STREQ(TrC("new game", "GAME ?"), "STARTEN ?");
    EXPECT_STREQ(TrC("quit", "GAME ?"), "BEENDEN ?");
    EXPECT_EQ(Format(Tr("Level %d"), 3), "Stufe 3");
    // A text the catalogue lacks stays English.
    EXPECT_STREQ(Tr("no such text"), "no such text");
    EXPECT_EQ(AvailableLanguages(kLocale),
              (std::vector<std::string>{"de", "es", "fr", "it", "pl", "pt_BR"}));
}

TEST_F(TranslateTest, ADamagedCatalogueReadsAsEmpty) {
    const fs::path folder = fs::temp_directory_path() / "pelloria-damaged-locale";
    const fs::path file = folder / "de" / "LC_MESSAGES" / "pelloria.mo";
    fs::create_directories(file.parent_path());
    std::string good;
    ASSERT_EQ(ReadFileBytes(kLocale / "de" / "LC_MESSAGES" / "pelloria.mo", good), FileRead::kOk);
    const std::string damaged[] = {
        "", good.substr(0, 30),                                        // cut inside the tables
        std::string(good.size(), '\xff'),                              // no magic
        good.substr(0, 8) + std::string(12, '\x7f') + good.substr(20), // tables out of the file
    };
    for (const std::string& bytes : damaged) {
        std::ofstream(file, std::ios::binary) << bytes;
        const auto messages = ReadCatalogue(file);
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

TEST_F(TranslateTest, PseudoTextIsLongerAccentedAndKeepsMarkupAndDirectives) {
    const std::string pseudo = PseudoText("<b>Level %d</b> of %s<br>");
    EXPECT_NE(pseudo.find("<b>"), std::string::npos);
    EXPECT_NE(pseudo.find("</b>"), std::string::npos);
    EXPECT_NE(pseudo.find("<br>"), std::string::npos);
    EXPECT_LT(pseudo.find("%d"), pseudo.find("%s"));
    EXPECT_EQ(pseudo.find_first_of("aeiouAEIOU"), std::string::npos) << pseudo;
    // 40 % more letters in every word, rounded per word.
    const std::string words = "Keep an unfinished game";
    const std::u32string longer = DecodeUtf8(PseudoText(words));
    EXPECT_GE(longer.size() * 100, words.size() * 135) << PseudoText(words);
}

TEST_F(TranslateTest, TranslatedLettersReachTheFonts) {
    // UTF-8 is read as characters; a lone byte keeps its Western reading.
    const FontRequest font;
    EXPECT_EQ(MeasureText(font, "\xc3\xa9").width, MeasureText(font, "\xe9").width);
    EXPECT_GT(MeasureText(font, "\xc5\x81").width, 0); // Ł
    // Sprite letters: an accented letter has its own picture, lower case as upper.
    namespace names = assetnames;
    const int capital = SpriteFontPicture(U'Ą');
    EXPECT_GE(capital, names::kFontFirstExtra);
    EXPECT_LT(capital, names::kFontPictures);
    EXPECT_EQ(SpriteFontPicture(U'ą'), capital);
    EXPECT_EQ(SpriteFontPicture(U'¿'), names::kFontPictures - 6);
    EXPECT_EQ(SpriteFontPicture(U'€'), -1);
}

} // namespace
} // namespace pelloria
