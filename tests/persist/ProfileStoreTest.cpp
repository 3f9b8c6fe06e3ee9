/*
 * Checks ProfileStore, which keeps a shared player database in save/sv.dat and one options file
 * per player in save/sv_ plus the name, both written through the encrypted container.
 * RecordingHooks stands in for the rest of the game and logs each call, so tests can check which
 * sound and game calls a load or player switch makes. Tests run LoadAtStart, change public fields
 * or config trees, then save with SaveAtEnd, SaveTurn and Flush, or narrower Read and Write calls,
 * and read files back with Decoded. Others damage files, fill trees, lower the file size limit or
 * plant a journal to check ranges, fallbacks and joint writes.
 */
#include "persist/ProfileStore.h"

#include "persist/EncryptedFile.h"
#include "platform/KeyCodes.h"
#include "platform/WriteJournal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <iterator>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pelloria {
namespace {

namespace fs = std::filesystem;

// The rest of the game as the store sees it: a game screen that exists, a
// mixer at full volume, and a log of what was asked.
class RecordingHooks : public StoreHooks {
public:
    int MixerVolume() override { return mixer; }
    bool DesktopReducesMotion() override { return desktopCalm; }
    void SetDirectSound(bool on) override { log += on ? "direct;" : "wave;"; }
    void EnableSound(bool on) override { log += on ? "enable;" : "disable;"; }
    void SetSoundVolume(int volume) override { log += "volume " + std::to_string(volume) + ";"; }
    bool GameScreenExists() override { return screen; }
    void RefreshPhoto() override { log += "photo;"; }
    void CreateGame(bool resume) override { log += resume ? "resume;" : "new game;"; }
    void Notice(const std::string& text) override { notices.push_back(text); }

    // A full-scale mixer reading; the store scales it to 0 to 9, so 65535 gives 9 and 30000 gives
    // 4.
    int mixer = 65535;
    // What the desktop says about reduced motion; the store follows it while no choice is stored.
    bool desktopCalm = false;
    // Each message the store shows the player, kept so tests can count them.
    std::vector<std::string> notices;
    bool screen = true;
    // Calls in order, each ended by a semicolon, compared as one string.
    std::string log;
};

class ProfileStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("pelloria-store-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Reads a saved file through the container with the key the store uses; a failed read is
    // recorded and an empty text returned.
    std::string Decoded(const std::string& name) {
        std::string text;
        EXPECT_TRUE(ReadEncryptedFile(folder_ / "save" / name, text, kOptionsKey)) << name;
        return text;
    }
    // Writes a hand-made text as a saved file, so reading can be tested on values the store would
    // never write.
    void Encode(const std::string& name, const std::string& text) {
        fs::create_directories(folder_ / "save");
        ASSERT_TRUE(WriteEncryptedFile(folder_ / "save" / name, text, kOptionsKey));
    }
    std::string Raw(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // The damaged copies of a saved file, oldest first.
    std::vector<fs::path> DamagedCopies(const std::string& name) {
        std::vector<fs::path> copies;
        for (const auto& entry : fs::directory_iterator(folder_ / "save")) {
            // Damaged copies take the file's name plus .damaged and whatever follows; later tests
            // rely on name order matching the order they were made.
            if (entry.path().filename().string().starts_with(name + ".damaged")) {
                copies.push_back(entry.path());
            }
        }
        std::sort(copies.begin(), copies.end());
        return copies;
    }

    fs::path folder_;
    RecordingHooks hooks_;
};

// The database after a first start: each record's keys end in every index from 0 to its own
// written together, so record 2 has suffix 012, and CurrentPlayerNumber counts the records.
const char* const kFirstStartPlayers = "Game = {\n"
                                       "\tCurrentPlayerFileName0=\"noname.jpg\"\n"
                                       "\tCurrentPlayerFileName01=\"28.jpg\"\n"
                                       "\tCurrentPlayerFileName012=\"09.jpg\"\n"
                                       "\tCurrentPlayerFileName0123=\"25.jpg\"\n"
                                       "\tCurrentPlayerFileName01234=\"21.jpg\"\n"
                                       "\tCurrentPlayerFileName012345=\"01.jpg\"\n"
                                       "\tCurrentPlayerFileName0123456=\"25.jpg\"\n"
                                       "\tCurrentPlayerName=\"NONAME\"\n"
                                       "\tCurrentPlayerName0=\"NONAME\"\n"
                                       "\tCurrentPlayerName01=\"FATHER\"\n"
                                       "\tCurrentPlayerName012=\"MOTHER\"\n"
                                       "\tCurrentPlayerName0123=\"SON\"\n"
                                       "\tCurrentPlayerName01234=\"DAUGHTER\"\n"
                                       "\tCurrentPlayerName012345=\"GRANDAD\"\n"
                                       "\tCurrentPlayerName0123456=\"GRANDMA\"\n"
                                       "\tCurrentPlayerNumber=7\n"
                                       "\tCurrentPlayerSkinNumber0=0\n"
                                       "\tCurrentPlayerSkinNumber01=0\n"
                                       "\tCurrentPlayerSkinNumber012=0\n"
                                       "\tCurrentPlayerSkinNumber0123=0\n"
                                       "\tCurrentPlayerSkinNumber01234=0\n"
                                       "\tCurrentPlayerSkinNumber012345=0\n"
                                       "\tCurrentPlayerSkinNumber0123456=0\n"
                                       "\tScores = {\n"
                                       "\t\tTable=\"\"\n"
                                       "\t}\n"
                                       "}\n";

// The options file NONAME gets at a first start; sections and keys within them are written in
// sorted order.
const char* const kFirstStartOptions = "Game = {\n"
                                       "\tCurrGame = {\n"
                                       "\t\tNewGameNeeded=[0]\n"
                                       "\t\tSkins=[0 0 0 0 0 0 0]\n"
                                       "\t}\n"
                                       "\tOptions = {\n"
                                       "\t\tAimGuide=0\n"
                                       "\t\tAutoSave=0\n"
                                       "\t\tDirectSound=1\n"
                                       "\t\tFastSpeed=4\n"
                                       "\t\tFullScreen=1\n"
                                       "\t\tGameNumber=0\n"
                                       "\t\tGameType=0\n"
                                       "\t\tKeys=[37 39 38 80 27 77]\n"
                                       "\t\tLevel=0\n"
                                       "\t\tMusicOn=1\n"
                                       "\t\tMusicVolume=3\n"
                                       "\t\tPadButtons=[1037 1038 1024 1028 1025 1030]\n"
                                       "\t\tSafeMode=0\n"
                                       "\t\tSoundOn=1\n"
                                       "\t\tSoundVolume=9\n"
                                       "\t\tVibrationOn=1\n"
                                       "\t\tVibrationVolume=2\n"
                                       "\t}\n"
                                       "}\n";

TEST_F(ProfileStoreTest, FirstStartWritesTheDefaultPlayersAndOptions) {
    ProfileStore store(folder_, &hooks_);
    // LoadAtStart returns false when there was nothing to read and fills in the defaults.
    EXPECT_FALSE(store.LoadAtStart());
    EXPECT_EQ(store.players, DefaultPlayers());
    EXPECT_EQ(store.current.name, "NONAME");
    EXPECT_EQ(store.current.photo, "noname.jpg");
    EXPECT_EQ(store.CurrentPlayerIndex(), 0);
    EXPECT_EQ(store.options.soundVolume, 9); // the system volume, 65535 x 9 / 65535
    // The volume is passed on in mixer units, not on the 0 to 9 scale of the options.
    EXPECT_EQ(hooks_.log, "direct;enable;volume 65535;");
    store.SaveAtEnd();
    // SaveAtEnd writes both the database and the current player's options file.
    EXPECT_EQ(Decoded("sv.dat"), kFirstStartPlayers);
    EXPECT_EQ(Decoded("sv_NONAME.dat"), kFirstStartOptions);

    // The next start reads both back.
    RecordingHooks again;
    ProfileStore next(folder_, &again);
    // A second store on the same folder with fresh hooks finds both files, and saving again writes
    // the same text.
    EXPECT_TRUE(next.LoadAtStart());
    EXPECT_EQ(next.players, DefaultPlayers());
    next.SaveAtEnd();
    EXPECT_EQ(Decoded("sv.dat"), kFirstStartPlayers);
    EXPECT_EQ(Decoded("sv_NONAME.dat"), kFirstStartOptions);
}

TEST_F(ProfileStoreTest, OptionsAndTheInterruptedGameSurviveARestart) {
    {
        ProfileStore store(folder_, &hooks_);
        store.LoadAtStart();
        Options& o = store.options;
        o.level = 2, o.gameType = 3, o.soundOn = false, o.soundVolume = 4, o.musicVolume = 7;
        o.fastSpeed = 8, o.autoSave = true, o.skins = {1, 0, 2, 0, 0, 0, 3}, o.newGameNeeded = 1;
        o.aimGuide = true;
        ASSERT_TRUE(o.keys.Bind(kShootAction, 'S'));
        ASSERT_TRUE(o.keys.Bind(kMenuAction, kPadY));
        // Keys outside Options set straight in the tree are kept and written as their own GameOrig
        // section.
        store.optionsTree.SetInt("GameOrig.Score", 1234);
        store.optionsTree.SetIntArray("GameOrig.ColorsLeft", {0, 2, 5});
        // Scores go to the shared database, so none of this appears in the options text below.
        store.scores.AddScoreLine("1-1-126\t" + ScorePlayerField("NONAME", "me") + "\t34\t777");
        store.SaveAtEnd();
    }
    // Binding shoot to 'S' changes only the third Keys entry, and binding the menu to the Y button
    // only the last PadButtons entry; the rest keep their first-start values.
    EXPECT_EQ(Decoded("sv_NONAME.dat"), "Game = {\n"
                                        "\tCurrGame = {\n"
                                        "\t\tNewGameNeeded=[1]\n"
                                        "\t\tSkins=[1 0 2 0 0 0 3]\n"
                                        "\t}\n"
                                        "\tOptions = {\n"
                                        "\t\tAimGuide=1\n"
                                        "\t\tAutoSave=1\n"
                                        "\t\tDirectSound=1\n"
                                        "\t\tFastSpeed=8\n"
                                        "\t\tFullScreen=1\n"
                                        "\t\tGameNumber=0\n"
                                        "\t\tGameType=3\n"
                                        "\t\tKeys=[37 39 83 80 27 77]\n"
                                        "\t\tLevel=2\n"
                                        "\t\tMusicOn=1\n"
                                        "\t\tMusicVolume=7\n"
                                        "\t\tPadButtons=[1037 1038 1024 1028 1025 1027]\n"
                                        "\t\tSafeMode=0\n"
                                        "\t\tSoundOn=0\n"
                                        "\t\tSoundVolume=4\n"
                                        "\t\tVibrationOn=1\n"
                                        "\t\tVibrationVolume=2\n"
                                        "\t}\n"
                                        "}\n"
                                        "GameOrig = {\n"
                                        "\tColorsLeft=[0 2 5]\n"
                                        "\tScore=1234\n"
                                        "}\n");
    ProfileStore store(folder_, &hooks_);
    // Cleared so the log holds only the calls this load makes.
    hooks_.log.clear();
    EXPECT_TRUE(store.LoadAtStart());
    EXPECT_EQ(store.options.level, 2);
    EXPECT_EQ(store.ScoreCategory(), 24);
    EXPECT_FALSE(store.options.soundOn);
    // The database selects its player (reading the options), then the start
    // reads them again; with sound off no volume is set.
    EXPECT_EQ(hooks_.log, "direct;disable;photo;direct;disable;");
    EXPECT_EQ(store.options.skins, (std::array<int, 7>{1, 0, 2, 0, 0, 0, 3}));
    EXPECT_TRUE(store.options.aimGuide);
    EXPECT_EQ(store.options.keys.ActionFor('S'), kShootAction);
    // The old shoot key stays unbound after the reload, not reset to a default.
    EXPECT_EQ(store.options.keys.ActionFor(kKeyUp), -1);
    EXPECT_EQ(store.options.keys.ActionFor(kPadY), kMenuAction);
    EXPECT_EQ(store.optionsTree.GetInt("GameOrig.Score", 0), 1234);
    ASSERT_EQ(store.scores.GetRows().size(), 1u);
    // The score row added before the first save comes back through the database.
    EXPECT_EQ(store.scores.GetRows().begin()->second.score, 777);
}

TEST_F(ProfileStoreTest, VersusWinsAndLossesPerStrengthSurviveARestart) {
    {
        ProfileStore store(folder_, &hooks_);
        store.LoadAtStart();
        // Versus results are kept per strength in four slots each.
        store.options.gameType = 4;
        store.options.versusWins = {0, 2, 0, 1};
        store.options.versusLosses = {1, 0, 0, 5};
        store.SaveAtEnd();
    }
    {
        ProfileStore store(folder_, &hooks_);
        EXPECT_TRUE(store.LoadAtStart());
        EXPECT_EQ(store.options.gameType, 4);
        EXPECT_EQ(store.options.versusWins, (std::array<int, 4>{0, 2, 0, 1}));
        EXPECT_EQ(store.options.versusLosses, (std::array<int, 4>{1, 0, 0, 5}));
    }
    // A damaged record keeps what is sound and counts nothing for the rest.
    Encode("sv_NONAME.dat",
           "Game.Versus.Wins=[3 -4]\nGame.Versus.Losses=7\nGame.Options.GameType=9\n");
    ProfileStore store(folder_, &hooks_);
    store.ReadOptions();
    // Wins keeps its sound first entry and counts the negative and missing ones as 0; Losses is
    // not an array, so all four are 0; game type 9 is out of range and reads as 0.
    EXPECT_EQ(store.options.versusWins, (std::array<int, 4>{3, 0, 0, 0}));
    EXPECT_EQ(store.options.versusLosses, (std::array<int, 4>{}));
    EXPECT_EQ(store.options.gameType, 0);
}

TEST_F(ProfileStoreTest, StoredOptionsAreBroughtIntoRange) {
    struct Case {
        const char* stored;
        int Options::*field;
        int expected;
    };
    // Out-of-range values are handled two ways: level, game type and game number fall back to 0,
    // while speeds and volumes are clamped, so 12 gives 8 and -3 gives 0. A sound volume of -1
    // takes the mixer instead: 30000 x 9 / 65535 = 4.12, giving 4.
    const Case cases[] = {
        {"Level=7", &Options::level, 0},
        {"GameType=-1", &Options::gameType, 0},
        {"GameNumber=7", &Options::gameNumber, 0},
        {"GameNumber=6", &Options::gameNumber, 6},
        {"FastSpeed=12", &Options::fastSpeed, 8},
        {"FastSpeed=-3", &Options::fastSpeed, 0},
        {"VibrationVolume=99", &Options::vibrationVolume, 8},
        {"MusicVolume=40000", &Options::musicVolume, 9},
        {"SoundVolume=-1", &Options::soundVolume, 4}, // from the mixer: 30000 x 9 / 65535
        {"SoundVolume=-50", &Options::soundVolume, 0},
    };
    // A mixer below full makes the -1 case show apart from full volume.
    hooks_.mixer = 30000;
    for (const Case& c : cases) {
        Encode("sv_NONAME.dat",
               std::string("Game = {\n\tOptions = {\n\t\t") + c.stored + "\n\t}\n}\n");
        ProfileStore store(folder_, &hooks_);
        ASSERT_TRUE(store.ReadOptions()) << c.stored;
        // Each case reads a file holding that one option, so all others take their defaults.
        EXPECT_EQ(store.options.*c.field, c.expected) << c.stored;
    }
    // NewGameNeeded counts only as a one-element array holding 1; two elements, none, or a bare
    // number read as 0.
    const std::pair<const char*, int> flags[] = {{"[1]", 1}, {"[1 1]", 0}, {"[]", 0}, {"7", 0}};
    for (auto [stored, expected] : flags) {
        Encode("sv_NONAME.dat", std::string("Game.CurrGame.NewGameNeeded=") + stored + "\n");
        ProfileStore store(folder_, &hooks_);
        store.ReadOptions();
        EXPECT_EQ(store.options.newGameNeeded, expected) << stored;
    }
    // A damaged or doubled set of keys gives the defaults, never a half set.
    for (const char* keys : {"[37 37 38 80 27 77]", "[37 39 38 80 27]", "[37 39 9 80 27 77]",
                             "[37 39 38 80 27 32]", "[1 2 3 4 5 6]"}) {
        Encode("sv_NONAME.dat", std::string("Game.Options.Keys=") + keys + "\n");
        ProfileStore store(folder_, &hooks_);
        store.ReadOptions();
        // Any flaw in Keys resets all six bindings to the defaults.
        EXPECT_EQ(store.options.keys, KeyBindings{}) << keys;
    }
    Encode("sv_NONAME.dat", "Game.CurrGame.Skins=[4 5 6]\n");
    ProfileStore store(folder_, &hooks_);
    store.options.skins = {9, 9, 9, 9, 9, 9, 9};
    store.ReadOptions();
    // Three stored skins fill the first slots and the rest become 0, not the 9s set before, so
    // reading replaces the whole array.
    EXPECT_EQ(store.options.skins, (std::array<int, 7>{4, 5, 6, 0, 0, 0, 0}));
}

// A chosen language comes back; one that could name another folder is dropped,
// and following the desktop again leaves no key behind.
TEST_F(ProfileStoreTest, ReduceMotionFollowsTheDesktopUntilThePlayerChoosesOtherwise) {
    // The choice is stored only when it differs from the desktop at saving; otherwise nothing is
    // stored and the next start follows the desktop as it is then.
    const struct {
        bool desktopAtFirst;
        bool chosen;
        bool desktopLater;
        bool expected;
        bool stored; // the file holds the choice
    } cases[] = {
        {false, false, true, true, false}, // never chosen: the desktop's word, now and later
        {true, true, false, false, false}, // taken from the desktop, never chosen either
        {false, true, false, true, true},  // chosen against the desktop: kept
        {true, false, true, false, true},  // turned off on a calm desktop: stays off
    };
    for (const auto& c : cases) {
        // Each case starts with no saved files, so no earlier case's choice can be read.
        std::filesystem::remove_all(folder_ / "save");
        hooks_.desktopCalm = c.desktopAtFirst;
        {
            ProfileStore store(folder_, &hooks_);
            store.LoadAtStart();
            EXPECT_EQ(store.options.reduceMotion, c.desktopAtFirst);
            store.options.reduceMotion = c.chosen;
            store.SaveAtEnd();
        }
        // The desktop changes between runs, so only a stored choice keeps the earlier value.
        hooks_.desktopCalm = c.desktopLater;
        ProfileStore store(folder_, &hooks_);
        store.LoadAtStart();
        EXPECT_EQ(store.options.reduceMotion, c.expected)
            << c.desktopAtFirst << c.chosen << c.desktopLater;
        EXPECT_EQ(Decoded("sv_NONAME.dat").find("ReduceMotion") != std::string::npos, c.stored)
            << c.desktopAtFirst << c.chosen << c.desktopLater;
    }
}

// One switch, its pace and colour-safe balls come back as chosen; untouched
// they leave no key in the file, and a pace out of range reads as normal.
TEST_F(ProfileStoreTest, OneSwitchAndColourSafeBallsComeBackAndStayOutUntilChosen) {
    const struct {
        bool oneSwitch;
        int pace;
        bool colourSafe;
        bool stored;
    } cases[] = {
        {false, kNormalPace, false, false},
        {true, kFastPace, false, true},
        {false, kSlowPace, true, true},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(folder_ / "save");
        {
            ProfileStore store(folder_, &hooks_);
            store.LoadAtStart();
            store.options.oneSwitch = c.oneSwitch;
            store.options.switchPace = c.pace;
            store.options.colourSafe = c.colourSafe;
            store.SaveAtEnd();
        }
        ProfileStore store(folder_, &hooks_);
        store.LoadAtStart();
        EXPECT_EQ(store.options.oneSwitch, c.oneSwitch) << c.pace;
        EXPECT_EQ(store.options.switchPace, c.pace);
        EXPECT_EQ(store.options.colourSafe, c.colourSafe) << c.pace;
        const std::string file = Decoded("sv_NONAME.dat");
        EXPECT_EQ(file.find("OneSwitch") != std::string::npos ||
                      file.find("SwitchPace") != std::string::npos ||
                      file.find("ColourSafe") != std::string::npos,
                  c.stored)
            << c.pace;
    }
    // SwitchPace values outside the known paces read as kNormalPace.
    for (const char* pace : {"7", "-1"}) {
        Encode("sv_NONAME.dat", std::string("Game.Options.SwitchPace=") + pace + "\n");
        ProfileStore store(folder_, &hooks_);
        store.ReadOptions();
        EXPECT_EQ(store.options.switchPace, kNormalPace) << pace;
    }
}

TEST_F(ProfileStoreTest, TheChosenLanguageIsACodeOrNothing) {
    // A language is kept only as a short code: values with a slash or dots, or 17 characters long,
    // read as empty.
    const std::pair<const char*, const char*> cases[] = {
        {"pt_BR", "pt_BR"}, {"../../etc", ""}, {"de/x", ""}, {"abcdefghijklmnopq", ""}, {"", ""}};
    for (const auto& [chosen, expected] : cases) {
        {
            ProfileStore store(folder_, &hooks_);
            store.LoadAtStart();
            store.options.language = chosen;
            store.SaveAtEnd();
        }
        ProfileStore store(folder_, &hooks_);
        store.LoadAtStart();
        EXPECT_EQ(store.options.language, expected) << chosen;
    }
    // The last case chose an empty language, and then no Language key is written at all.
    EXPECT_EQ(Decoded("sv_NONAME.dat").find("Language"), std::string::npos);
}

// How online Versus is played and where: a way out of range is the computer again, and an
// address with spaces, control characters or beyond plain ASCII is no address.
TEST_F(ProfileStoreTest, TheVersusWayAndServerSurviveARestartWhenSound) {
    struct Case {
        int way;
        const char* server;
        int wayRead;
        const char* serverRead;
    };
    // In the last case the way is kept while its server, holding bytes beyond ASCII, is dropped,
    // so the two are checked apart.
    const Case cases[] = {
        {kVersusJoin, "ws://results.example:9001/versus", kVersusJoin,
         "ws://results.example:9001/versus"},
        {kVersusQuick, "http://10.0.0.2:8080/", kVersusQuick, "http://10.0.0.2:8080/"},
        {7, "http://a b/", kVersusComputer, ""},
        {-1, "http://a\nGame={", kVersusComputer, ""},
        {kVersusCreate, "http://caf\xc3\xa9/", kVersusCreate, ""}};
    for (const Case& c : cases) {
        {
            ProfileStore store(folder_, &hooks_);
            store.LoadAtStart();
            store.options.versusWay = c.way;
            store.options.versusServer = c.server;
            store.SaveAtEnd();
        }
        ProfileStore store(folder_, &hooks_);
        store.LoadAtStart();
        EXPECT_EQ(store.options.versusWay, c.wayRead) << c.server;
        EXPECT_EQ(store.options.versusServer, c.serverRead) << c.server;
    }
}

TEST_F(ProfileStoreTest, TwelvePlayersComeBackInOrder) {
    ProfileStore store(folder_, &hooks_);
    // Twelve players go past ten, so the key suffixes hold two-digit indices.
    for (int i = 0; i < 12; ++i) {
        store.players.push_back({"P" + std::to_string(i), std::to_string(i) + ".jpg", i * 3});
    }
    store.current = {"P5", "5.jpg"};
    store.WritePlayers();
    ConfigTree tree;
    ASSERT_EQ(tree.Parse(Decoded("sv.dat")), 0);
    // Player 11's suffix is every index from 0 to 11 written together, and its skin number is 11 x
    // 3 = 33.
    EXPECT_EQ(tree.GetString("Game.CurrentPlayerName01234567891011", ""), "P11");
    EXPECT_EQ(tree.GetInt("Game.CurrentPlayerSkinNumber01234567891011", 0), 33);

    ProfileStore reread(folder_, &hooks_);
    ASSERT_TRUE(reread.ReadPlayers());
    EXPECT_EQ(reread.players, store.players);
    EXPECT_EQ(reread.current.name, "P5");
    // CurrentPlayerIndex finds P5 at position 5 after the reread.
    EXPECT_EQ(reread.CurrentPlayerIndex(), 5);
}

TEST_F(ProfileStoreTest, UnsafeNamesFromTheDatabaseAreNeverUsedAsPaths) {
    std::string text = "Game = {\n\tCurrentPlayerName=\"../../evil\"\n";
    // Only Ok-1 and the 64-character name are kept: path-like names, an empty name, a 65-character
    // name and names with backslashes are dropped, so 64 is the longest name allowed.
    const std::vector<std::string> names = {
        "../../evil",        "a/b", "", "Ok-1", std::string(65, 'x'), "tab\\there", "back\\\\slash",
        std::string(64, 'y')};
    std::string suffix;
    for (std::size_t i = 0; i < names.size(); ++i) {
        suffix += std::to_string(i);
        text += "\tCurrentPlayerName" + suffix + "=\"" + names[i] + "\"\n";
    }
    text += "\tCurrentPlayerNumber=2000000000\n}\n"; // far more than there are
    Encode("sv.dat", text);
    ProfileStore store(folder_, &hooks_);
    ASSERT_TRUE(store.ReadPlayers());
    // Dropped records leave no gap, and the huge count creates no extra players.
    ASSERT_EQ(store.players.size(), 2u);
    EXPECT_EQ(store.players[0].name, "Ok-1");
    EXPECT_EQ(store.players[1].name, std::string(64, 'y'));
    // The current name is itself path-like, so the store falls back to NONAME.
    EXPECT_EQ(store.current.name, "NONAME");
    store.SaveAtEnd();
    // No options file is written outside the save folder for the refused name.
    EXPECT_FALSE(fs::exists(folder_ / "evil.dat"));
    EXPECT_FALSE(fs::exists(folder_.parent_path() / "evil.dat"));
    // OptionsPath gives an empty result for names that are empty, hold a slash, are .., or hold
    // control characters.
    for (auto name : {"", "a/b", "..", "x\ny", "\x7f"}) {
        EXPECT_FALSE(store.OptionsPath(name)) << name;
    }
}

TEST_F(ProfileStoreTest, AThousandPlayersKeepTheDatabaseSmall) {
    ProfileStore store(folder_, &hooks_);
    for (int i = 0; i < 1000; ++i) {
        store.players.push_back({"PLAYER" + std::to_string(i), "01.jpg", 0});
    }
    store.WritePlayers();
    // 40u << 10 is 40960 bytes; the database stays under that with a thousand players.
    EXPECT_LT(fs::file_size(folder_ / "save" / "sv.dat"), 40u << 10);
    ProfileStore reread(folder_, &hooks_);
    ASSERT_TRUE(reread.ReadPlayers());
    // Only the first kMaxPlayers come back, in their original order.
    ASSERT_EQ(reread.players.size(), kMaxPlayers);
    EXPECT_EQ(reread.players.back().name, "PLAYER" + std::to_string(kMaxPlayers - 1));
}

TEST_F(ProfileStoreTest, DeletedPlayersLeaveTheDatabaseWhenItIsWritten) {
    ProfileStore store(folder_, &hooks_);
    store.UseDefaultPlayers();
    store.playersTree.SetInt("Game.CurrentPlayerNameless", 1); // not a record key: stays
    store.WritePlayers();
    // Records 2 to 6 must lose their keys; every suffix from record 3 on contains 0123, so any
    // leftover shows in the check below.
    store.players.resize(2);
    store.WritePlayers();
    ConfigTree tree;
    ASSERT_EQ(tree.Parse(Decoded("sv.dat")), 0);
    for (const auto& [key, stored] : tree.Entries()) {
        EXPECT_EQ(key.find("0123"), std::string::npos) << key;
    }
    EXPECT_EQ(tree.GetString("Game.CurrentPlayerName01", ""), "FATHER");
    EXPECT_EQ(tree.GetInt("Game.CurrentPlayerNameless", 0), 1);
}

TEST_F(ProfileStoreTest, PhotosArePlainFileNamesOrNone) {
    // Only the plain 21.jpg survives: absolute or parent paths, backslashes, . and .. and a
    // 256-character name all read as no photo.
    const std::vector<std::string> photos = {
        "../../../etc/passwd", "/etc/passwd", "a\\\\b.jpg", "..", ".", "21.jpg",
        std::string(256, 'p')};
    std::string text = "Game = {\n\tCurrentPlayerName=\"P0\"\n";
    std::string suffix;
    for (std::size_t i = 0; i < photos.size(); ++i) {
        suffix += std::to_string(i);
        text += "\tCurrentPlayerName" + suffix + "=\"P" + std::to_string(i) + "\"\n";
        text += "\tCurrentPlayerFileName" + suffix + "=\"" + photos[i] + "\"\n";
    }
    text += "\tCurrentPlayerNumber=" + std::to_string(photos.size()) + "\n}\n";
    Encode("sv.dat", text);
    ProfileStore store(folder_, &hooks_);
    ASSERT_TRUE(store.ReadPlayers());
    ASSERT_EQ(store.players.size(), photos.size());
    for (std::size_t i = 0; i < photos.size(); ++i) {
        EXPECT_EQ(store.players[i].photo, photos[i] == "21.jpg" ? "21.jpg" : "") << photos[i];
    }
    // The current player P0 had a path-like photo, so its photo is empty too.
    EXPECT_EQ(store.current.photo, "");
    store.WritePlayers();
    // Refused photos are not written back to the database.
    EXPECT_EQ(Decoded("sv.dat").find("passwd"), std::string::npos);
}

TEST_F(ProfileStoreTest, AFullTreeKeepsTheOldFile) {
    ProfileStore store(folder_, &hooks_);
    store.LoadAtStart();
    store.SaveAtEnd();
    const std::string options = Raw(folder_ / "save" / "sv_NONAME.dat");
    // A tree filled up by a file leaves no room for the options' own keys.
    store.optionsTree.Clear();
    for (std::size_t i = 0; i < kMaxConfigEntries; ++i) {
        store.optionsTree.SetInt("Junk.K" + std::to_string(i), 1);
    }
    store.options.level = 2;
    store.WriteOptions();
    // WriteOptions could not store its keys in the full tree, so the file on disk is unchanged.
    EXPECT_EQ(Raw(folder_ / "save" / "sv_NONAME.dat"), options);
}

TEST_F(ProfileStoreTest, LeftoverTemporaryFilesGoAtStartAndNothingElse) {
    fs::create_directories(folder_ / "save");
    // Leftovers are a saved file's name, a dot and six letters or digits.
    const std::vector<std::string> leftovers = {"sv.dat.a1B2c3", "sv_ANNA.dat.XyZ009"};
    // These miss that pattern: another suffix length, a dash, a name not ending in .dat, or a
    // further suffix after the six.
    const std::vector<std::string> kept = {"sv.dat.damaged", "sv.dat.abc", "sv.dat.abc-12",
                                           "notes.txt.a1B2c3", "sv.dat.a1B2c3.bak"};
    for (const auto& name : leftovers) {
        std::ofstream(folder_ / "save" / name) << "partial";
    }
    for (const auto& name : kept) {
        std::ofstream(folder_ / "save" / name) << "mine";
    }
    // A folder that matches the pattern stays, as does a matching file outside save.
    fs::create_directories(folder_ / "save" / "sv.dat.folder");
    fs::create_directories(folder_ / "elsewhere");
    std::ofstream(folder_ / "elsewhere" / "sv.dat.a1B2c3") << "not in save/";
    ProfileStore store(folder_, &hooks_);
    // LoadAtStart clears the leftovers before it reads anything.
    store.LoadAtStart();
    for (const auto& name : leftovers) {
        EXPECT_FALSE(fs::exists(folder_ / "save" / name)) << name;
    }
    for (const auto& name : kept) {
        EXPECT_EQ(Raw(folder_ / "save" / name), "mine") << name;
    }
    EXPECT_TRUE(fs::is_directory(folder_ / "save" / "sv.dat.folder"));
    EXPECT_TRUE(fs::exists(folder_ / "elsewhere" / "sv.dat.a1B2c3"));
}

TEST_F(ProfileStoreTest, DamagedFilesFallBackAndAreKeptAside) {
    fs::create_directories(folder_ / "save");
    // Bytes that are no container at all, so neither file deciphers.
    const std::string garbage = "\x01\x02 not an enciphered file at all \xff";
    std::ofstream(folder_ / "save" / "sv.dat", std::ios::binary) << garbage;
    std::ofstream(folder_ / "save" / "sv_NONAME.dat", std::ios::binary) << garbage;
    ProfileStore store(folder_, &hooks_);
    EXPECT_FALSE(store.LoadAtStart());
    EXPECT_EQ(store.players, DefaultPlayers());
    EXPECT_TRUE(store.scores.GetRows().empty());
    store.SaveAtEnd();
    // Each damaged file is set aside once, byte for byte, and the defaults are written in its
    // place.
    ASSERT_EQ(DamagedCopies("sv.dat").size(), 1u);
    ASSERT_EQ(DamagedCopies("sv_NONAME.dat").size(), 1u);
    EXPECT_EQ(Raw(DamagedCopies("sv.dat")[0]), garbage);
    EXPECT_EQ(Raw(DamagedCopies("sv_NONAME.dat")[0]), garbage);
    EXPECT_EQ(Decoded("sv.dat"), kFirstStartPlayers);
    // Without a good copy to go on from, the player is told where the damaged file is.
    ASSERT_EQ(hooks_.notices.size(), 2u);
    EXPECT_NE(hooks_.notices[0].find(DamagedCopies("sv.dat")[0].filename().string()),
              std::string::npos)
        << hooks_.notices[0];

    // A database that deciphers but does not parse is kept aside as well.
    Encode("sv.dat", "Game = {\n}\n}\n");
    ProfileStore again(folder_, &hooks_);
    EXPECT_FALSE(again.ReadPlayers());
    // The unparsable database becomes a second damaged copy, sorted after the first.
    ASSERT_EQ(DamagedCopies("sv.dat").size(), 2u);
    EXPECT_EQ(Raw(DamagedCopies("sv.dat")[0]), garbage);
    EXPECT_EQ(Decoded(DamagedCopies("sv.dat")[1].filename().string()), "Game = {\n}\n}\n");
}

// One flipped bit in the shared file: the players and scores of the copy
// kept before its last change come back, and the player is told.
TEST_F(ProfileStoreTest, ADamagedFileFallsBackToItsLastGoodCopy) {
    {
        ProfileStore store(folder_, &hooks_);
        store.LoadAtStart();
        store.scores.AddScoreLine("1-2-126\tANNA\t1\t500");
        store.SaveAtEnd();
        // The second save adds a 900 row; the copy kept before this change holds only the 500 row.
        store.scores.AddScoreLine("1-2-126\tANNA\t1\t900");
        store.SaveAtEnd();
    }
    std::string bytes = Raw(folder_ / "save" / "sv.dat");
    // One bit flipped in the middle lands inside a block, which the container refuses.
    bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 1);
    std::ofstream(folder_ / "save" / "sv.dat", std::ios::binary) << bytes;

    ProfileStore store(folder_, &hooks_);
    store.LoadAtStart();
    EXPECT_EQ(store.players, DefaultPlayers());
    ASSERT_EQ(store.scores.GetRows().size(), 1u); // the row of the run before the last save
    EXPECT_EQ(store.scores.GetRows().begin()->second.score, 500);
    // Falling back to a good copy gives one notice naming the file, where no copy at all gave two.
    ASSERT_EQ(hooks_.notices.size(), 1u);
    EXPECT_NE(hooks_.notices[0].find("sv.dat was damaged"), std::string::npos);
    ASSERT_EQ(DamagedCopies("sv.dat").size(), 1u);
    EXPECT_EQ(Raw(DamagedCopies("sv.dat")[0]), bytes);
}

TEST_F(ProfileStoreTest, DamagedCopiesKeepTheirOwnNamesAndOnlyTheNewestStay) {
    // Each pass writes different bytes that a fresh store sets aside, giving kKeptDamagedCopies +
    // 2 copies in all.
    for (int damage = 0; damage < ProfileStore::kKeptDamagedCopies + 2; ++damage) {
        fs::create_directories(folder_ / "save");
        std::ofstream(folder_ / "save" / "sv.dat", std::ios::binary) << "damage " << damage;
        ProfileStore store(folder_, &hooks_);
        // ReadPlayers alone sets a damaged database aside.
        EXPECT_FALSE(store.ReadPlayers());
    }
    const std::vector<fs::path> copies = DamagedCopies("sv.dat");
    ASSERT_EQ(copies.size(), static_cast<std::size_t>(ProfileStore::kKeptDamagedCopies));
    for (int i = 0; i < ProfileStore::kKeptDamagedCopies; ++i) {
        // The two oldest copies are gone and the rest hold damage 2 onward, each with its own
        // contents.
        EXPECT_EQ(Raw(copies[i]), "damage " + std::to_string(i + 2)) << copies[i];
    }
}

// Each turn reaches the disk, and only what changed is written again.
TEST_F(ProfileStoreTest, EachTurnWritesWhatChanged) {
    ProfileStore store(folder_, &hooks_);
    store.LoadAtStart();
    store.optionsTree.SetInt("GameOrig.Score", 120);
    store.SaveTurn();
    store.Flush();
    EXPECT_NE(Decoded("sv_NONAME.dat").find("Score=120"), std::string::npos);
    EXPECT_EQ(Decoded("sv.dat"), kFirstStartPlayers);
    // Comparing inodes shows whether sv.dat was replaced between the two turns.
    const auto inode = [this](const char* name) {
        struct stat status {};
        ::stat((folder_ / "save" / name).c_str(), &status);
        return status.st_ino;
    };
    const auto players = inode("sv.dat");
    store.optionsTree.SetInt("GameOrig.Score", 150);
    store.SaveTurn();
    store.Flush();
    EXPECT_NE(Decoded("sv_NONAME.dat").find("Score=150"), std::string::npos);
    EXPECT_EQ(inode("sv.dat"), players) << "the unchanged database is not written again";
    // The copy from before the last change.
    std::string backup;
    // BackupPath names the copy kept before the latest write, which still holds 120.
    ASSERT_TRUE(ReadEncryptedFile(ProfileStore::BackupPath(folder_ / "save" / "sv_NONAME.dat"),
                                  backup, kOptionsKey));
    EXPECT_NE(backup.find("Score=120"), std::string::npos);
}

// A full disk (here a file size limit) is told once; the last file stays.
TEST_F(ProfileStoreTest, ASaveThatFailsIsToldOnceAndKeepsTheOldFile) {
    ProfileStore store(folder_, &hooks_);
    store.LoadAtStart();
    store.SaveAtEnd();
    const std::string options = Raw(folder_ / "save" / "sv_NONAME.dat");
    rlimit before{};
    ::getrlimit(RLIMIT_FSIZE, &before);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = before;
    // 16 bytes is far below what the options file needs, so every write in the loop fails.
    tiny.rlim_cur = 16;
    ::setrlimit(RLIMIT_FSIZE, &tiny);
    for (int turn = 1; turn <= 3; ++turn) {
        store.optionsTree.SetInt("GameOrig.Score", turn * 10);
        store.SaveTurn();
        store.Flush();
    }
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(Raw(folder_ / "save" / "sv_NONAME.dat"), options);
    // Three failed turns give one notice, not three.
    ASSERT_EQ(hooks_.notices.size(), 1u);
    EXPECT_NE(hooks_.notices[0].find("could not be saved"), std::string::npos);
    // Room again: the next turn is written.
    store.SaveTurn();
    store.Flush();
    // The retry writes the tree as it stands, with the last score, 30.
    EXPECT_NE(Decoded("sv_NONAME.dat").find("Score=30"), std::string::npos);
    EXPECT_EQ(hooks_.notices.size(), 1u);
}

// A game that ends changes both files: its row in the database, its end in
// the player's file. With room on the disk (here a file size limit) for the
// smaller of the two but not the larger, neither changes rather than one.
TEST_F(ProfileStoreTest, FilesChangedTogetherChangeTogetherOrNotAtAll) {
    // Ending a game adds a database row and sets NewGameNeeded, so one turn changes both files.
    const auto endGame = [](ProfileStore& store) {
        store.scores.AddScoreLine("5-7-126\t" + ScorePlayerField("NONAME", "ACE") + "\t1\t620");
        store.options.newGameNeeded = 1;
        store.SaveTurn();
        store.Flush();
    };
    // A first run of the same steps measures both files so the limit can sit at the smaller size.
    std::uintmax_t smaller = 0;
    {
        ProfileStore measured(folder_, &hooks_);
        measured.LoadAtStart();
        measured.SaveAtEnd();
        endGame(measured);
        smaller = std::min(fs::file_size(folder_ / "save" / "sv.dat"),
                           fs::file_size(folder_ / "save" / "sv_NONAME.dat"));
        // Removing save lets the real run begin from a first start like the measured one.
        fs::remove_all(folder_ / "save");
    }
    ProfileStore store(folder_, &hooks_);
    store.LoadAtStart();
    store.SaveAtEnd();
    const std::string players = Raw(folder_ / "save" / "sv.dat");
    const std::string options = Raw(folder_ / "save" / "sv_NONAME.dat");
    rlimit before{};
    ::getrlimit(RLIMIT_FSIZE, &before);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = before;
    // At the smaller file's size one of the two writes could succeed and the other could not.
    limited.rlim_cur = smaller;
    ::setrlimit(RLIMIT_FSIZE, &limited);
    endGame(store);
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(Raw(folder_ / "save" / "sv.dat"), players);
    EXPECT_EQ(Raw(folder_ / "save" / "sv_NONAME.dat"), options);
    // The journal that ties the two writes together is gone after the failure too.
    EXPECT_FALSE(fs::exists(store.JournalPath()));
    // Room again: the next turn writes both.
    store.SaveTurn();
    store.Flush();
    EXPECT_NE(Decoded("sv.dat").find("ACE"), std::string::npos);
    EXPECT_NE(Decoded("sv_NONAME.dat").find("NewGameNeeded=[1]"), std::string::npos)
        << Decoded("sv_NONAME.dat");
    EXPECT_FALSE(fs::exists(store.JournalPath()));
}

// A kill after the journal of a change reached the disk, before its files
// did: the next start finishes the change before it reads anything.
TEST_F(ProfileStoreTest, AChangeCutShortIsFinishedAtTheNextStart) {
    // A separate folder plays the game to its end, so its files can be the new contents the
    // journal carries.
    const fs::path ended = folder_ / "ended";
    {
        ProfileStore store(ended, &hooks_);
        store.LoadAtStart();
        store.scores.AddScoreLine("5-7-126\t" + ScorePlayerField("NONAME", "ACE") + "\t1\t620");
        store.options.newGameNeeded = 1;
        store.SaveAtEnd();
    }
    {
        ProfileStore store(folder_, &hooks_);
        store.LoadAtStart();
        store.SaveAtEnd();
    }
    // Each journal entry is a file name, the content it should have, and a backup name.
    const fs::path journal = folder_ / "save" / "sv-journal.dat";
    std::ofstream(journal, std::ios::binary) << EncodeJournal(
        {{"sv.dat", Raw(ended / "save" / "sv.dat"), "sv.dat.bak"},
         {"sv_NONAME.dat", Raw(ended / "save" / "sv_NONAME.dat"), "sv_NONAME.dat.bak"}});
    ProfileStore next(folder_, &hooks_);
    // LoadAtStart replays the journal before reading, so the ended game's row and flag appear and
    // the journal is removed.
    next.LoadAtStart();
    EXPECT_EQ(next.scores.GetRows().size(), 1u);
    EXPECT_EQ(next.options.newGameNeeded, 1);
    EXPECT_FALSE(fs::exists(journal));
}

TEST_F(ProfileStoreTest, SwitchingPlayersSavesLoadsAndTakesOverOptions) {
    ProfileStore store(folder_, &hooks_);
    store.LoadAtStart();
    store.options.level = 3;
    store.options.autoSave = true;
    store.options.fullScreen = false;

    hooks_.log.clear();
    // A player with no options file takes over the outgoing options: the file is copied byte for
    // byte and the log shows a full sound setup and a resumed game.
    store.SelectPlayer("FATHER", false, false); // FATHER has no options file yet
    EXPECT_EQ(store.current.name, "FATHER");
    EXPECT_EQ(store.current.photo, "28.jpg");
    EXPECT_TRUE(store.optionsTakenOver);
    EXPECT_EQ(Raw(folder_ / "save" / "sv_FATHER.dat"), Raw(folder_ / "save" / "sv_NONAME.dat"));
    EXPECT_EQ(store.options.level, 3);
    EXPECT_EQ(hooks_.log, "direct;enable;volume 65535;photo;resume;");

    store.options.level = 1;
    // Switching back saves FATHER's level 1 and loads NONAME's saved level 3.
    store.SelectPlayer("NONAME", false, false);
    EXPECT_FALSE(store.optionsTakenOver);
    EXPECT_EQ(store.options.level, 3);
    store.SelectPlayer("FATHER", false, false);
    EXPECT_EQ(store.options.level, 1);

    // An unknown name gives NONAME without saving the outgoing player.
    store.options.level = 2;
    hooks_.log.clear();
    store.SelectPlayer("STRANGER", true, false);
    EXPECT_EQ(store.current.name, "NONAME");
    EXPECT_EQ(hooks_.log, "photo;");
    store.SelectPlayer("FATHER", false, true);
    // FATHER's file still gives 1, so the level 2 set before the unknown name was never written.
    EXPECT_EQ(store.options.level, 1);
}

TEST_F(ProfileStoreTest, WithoutAnAudioDeviceTheEffectsStartAtFullVolume) {
    // -1 is the mixer reading with no audio device; the effects volume then starts at 9, the top
    // of the scale.
    hooks_.mixer = -1;
    ProfileStore store(folder_, &hooks_);
    store.LoadAtStart();
    EXPECT_EQ(store.options.soundVolume, 9);
}

} // namespace
} // namespace pelloria
