#include "engine/EnterFieldClp.h"
#include "engine/PictureFixture.h"
#include "engine/WindowHarness.h"
#include "platform/KeyCodes.h"
#include "platform/PlatformWindow.h"
#include "screens/ANewPlayerWnd.h"
#include "screens/APickPlayerWnd.h"
#include "screens/PlayerPhoto.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace pelloria {
namespace {

namespace fs = std::filesystem;

// A game screen that exists, so that choosing a player loads its options.
class ScreenHooks : public StoreHooks {
public:
    bool GameScreenExists() override { return true; }
    void CreateGame(bool resume) override { games.push_back(resume); }
    std::vector<bool> games;
};

struct Question {
    int number;
    std::string first, second;
};

// The windows run in the generated pack, where the game runs; the store
// keeps its files in a folder of its own.
class PlayerWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        output_ = testing::TestOutputFolder();
        saved_ = fs::current_path();
        // One folder per test: ctest runs the tests side by side.
        storeFolder_ =
            output_ /
            ("player-store-" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(storeFolder_);
        fs::create_directories(storeFolder_ / "save");
        fs::current_path(PELLORIA_PACK_DIR);
        store_ = std::make_unique<ProfileStore>(storeFolder_, &hooks_);
        store_->UseDefaultPlayers();
        links_.store = store_.get();
        links_.gameUnderWay = [this] { return underWay_; };
        links_.leaveWatching = [this] { ++leftWatching_; };
        links_.setNewPlayerFlag = [this] { ++newPlayerFlags_; };
        links_.ask = [this](int number, const std::string& first, const std::string& second) {
            questions_.push_back({number, first, second});
        };
        screen_.backgroundColour = 0x3050A0;
        screen_.Open(&harness_.ActiveWindow());
    }
    void TearDown() override { fs::current_path(saved_); }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& player : store_->players) {
            names.push_back(player.name);
        }
        return names;
    }
    void WriteShown(OEngine& window, const std::string& name) {
        window.Picture()->WritePng(output_ / (name + ".png"));
    }

    testing::WindowHarness harness_;
    OEngine screen_{&harness_.window, 0, 0, 800, 600};
    fs::path output_, saved_, storeFolder_;
    ScreenHooks hooks_;
    std::unique_ptr<ProfileStore> store_;
    PlayerLinks links_;
    bool underWay_ = false;
    int leftWatching_ = 0;
    int newPlayerFlags_ = 0;
    std::vector<Question> questions_;
};

TEST_F(PlayerWindowsTest, SixCardsAtATimeAndTheScrollButtonsReachTheRest) {
    store_->players.push_back({"AUNT", "02.jpg", 0});
    APickPlayerWnd pick(&harness_.window, links_);
    ASSERT_EQ(pick.MissingFile(), "");
    pick.Open(&harness_.ActiveWindow());
    harness_.Frame();
    WriteShown(pick, "pick-player");
    EXPECT_EQ(pick.ShownNames(), (std::vector<std::string>{"NONAME", "FATHER", "MOTHER", "SON",
                                                           "DAUGHTER", "GRANDAD"}));
    pick.Scroll(1);
    pick.Scroll(1);
    pick.Scroll(1); // no further than the last card
    EXPECT_EQ(pick.ShownNames(), (std::vector<std::string>{"MOTHER", "SON", "DAUGHTER", "GRANDAD",
                                                           "GRANDMA", "AUNT"}));
    // A click on a card selects it.
    const int cardX = pick.x + APickPlayerWnd::kCardX + 100;
    const int cardY = pick.y + APickPlayerWnd::kCardY + 5 * APickPlayerWnd::kCardPitch + 10;
    harness_.Click(cardX, cardY);
    harness_.Frame();
    EXPECT_EQ(pick.Selected(), 7);
    WriteShown(pick, "pick-player-scrolled");
}

TEST_F(PlayerWindowsTest, ChoosingAPlayerSwitchesThePlayerAndTheirOptions) {
    // FATHER plays Strategy on Novice, MOTHER Marathon on Master.
    store_->SelectPlayer("FATHER", true, true);
    store_->options.level = 1;
    store_->WriteOptions();
    store_->SelectPlayer("MOTHER", true, true);
    store_->options.gameType = 3;
    store_->options.level = 3;
    store_->WriteOptions();
    store_->SelectPlayer("FATHER", false, true);
    EXPECT_EQ(store_->options.level, 1);

    APickPlayerWnd pick(&harness_.window, links_);
    pick.Open(&harness_.ActiveWindow());
    EXPECT_EQ(pick.Selected(), 1); // the current player
    // Choosing the current player only closes.
    pick.Choose();
    EXPECT_EQ(harness_.ActiveWindow(), &screen_);
    EXPECT_TRUE(hooks_.games.empty());

    pick.Open(&harness_.ActiveWindow());
    pick.Select(2);
    pick.Choose();
    EXPECT_EQ(store_->current.name, "MOTHER");
    EXPECT_EQ(store_->options.gameType, 3);
    EXPECT_EQ(store_->options.level, 3);
    EXPECT_EQ(hooks_.games, std::vector<bool>{true}); // her game resumes
    EXPECT_EQ(harness_.ActiveWindow(), &screen_);

    // With a game under way the window asks first; yes switches.
    underWay_ = true;
    pick.Open(&harness_.ActiveWindow());
    pick.Select(3);
    pick.Choose();
    ASSERT_EQ(questions_.size(), 1u);
    EXPECT_EQ(questions_[0].number, kQuestionNewGame);
    EXPECT_EQ(store_->current.name, "MOTHER");
    pick.OnAnswer(kQuestionNewGame, kAnswerNo);
    EXPECT_EQ(store_->current.name, "MOTHER");
    pick.OnAnswer(kQuestionNewGame, kAnswerYes);
    EXPECT_EQ(store_->current.name, "SON");
    EXPECT_GE(leftWatching_, 1);
}

TEST_F(PlayerWindowsTest, DeletingAsksThenFallsBackDownToNoname) {
    store_->players = {{"ANN", "02.jpg", 0}, {"BOB", "03.jpg", 0}, {"CID", "05.jpg", 0}};
    store_->current = {"BOB", "03.jpg"};
    APickPlayerWnd pick(&harness_.window, links_);
    pick.Open(&harness_.ActiveWindow());
    ASSERT_EQ(pick.Selected(), 1);
    pick.Delete();
    ASSERT_EQ(questions_.size(), 1u);
    EXPECT_EQ(questions_[0].number, kQuestionDeletePlayer);
    EXPECT_EQ(questions_[0].first, "Delete");
    EXPECT_EQ(questions_[0].second, "BOB ?");
    pick.OnAnswer(kQuestionDeletePlayer, kAnswerNo);
    EXPECT_EQ(Names().size(), 3u);
    // Yes: the current player goes, the first remaining one becomes current.
    pick.OnAnswer(kQuestionDeletePlayer, kAnswerYes);
    EXPECT_EQ(Names(), (std::vector<std::string>{"ANN", "CID"}));
    EXPECT_EQ(store_->current.name, "ANN");
    EXPECT_EQ(pick.ShownNames(), Names());
    // Another player's deletion keeps the current one.
    pick.Select(1);
    pick.Delete();
    pick.OnAnswer(kQuestionDeletePlayer, kAnswerYes);
    EXPECT_EQ(store_->current.name, "ANN");
    // The last one leaves NONAME with its photo.
    pick.Select(0);
    pick.Delete();
    pick.OnAnswer(kQuestionDeletePlayer, kAnswerYes);
    ASSERT_EQ(store_->players.size(), 1u);
    EXPECT_EQ(store_->players[0], (PlayerRecord{"NONAME", "noname.jpg", 0}));
    EXPECT_EQ(store_->current.name, "NONAME");
    EXPECT_EQ(store_->current.photo, "noname.jpg");
    EXPECT_EQ(pick.ShownNames(), std::vector<std::string>{"NONAME"});
}

TEST_F(PlayerWindowsTest, NewPlayersAreUpperCaseAndAnExistingNameTakesTheNewPhoto) {
    APickPlayerWnd pick(&harness_.window, links_);
    ANewPlayerWnd edit(&harness_.window, links_);
    ASSERT_EQ(edit.MissingFile(), "");
    pick.SetNewPlayerWindow(&edit);
    edit.onCancel = [&](OEngine** slot) { pick.Open(slot); };
    pick.Open(&harness_.ActiveWindow());
    pick.Select(2); // MOTHER
    pick.Edit();
    ASSERT_EQ(harness_.ActiveWindow(), &edit);
    EXPECT_EQ(edit.NameField().GetText(), "MOTHER");
    EXPECT_EQ(edit.ChosenPhoto(), "09.jpg"); // her photo in the slot
    harness_.Frame();
    WriteShown(edit, "new-player");
    edit.Cancel();
    EXPECT_EQ(harness_.ActiveWindow(), &pick);
    pick.Close(0);

    // A lower-case name typed through the main window, with refused characters.
    edit.SetNameToEdit("");
    edit.Open(&harness_.ActiveWindow());
    harness_.Type("zoe_ 9");
    harness_.Frame();
    EXPECT_EQ(edit.NameField().GetText(), "zoe9");
    edit.Rotate(1);
    const std::string photo = edit.ChosenPhoto();
    harness_.Key(SDLK_RETURN);
    harness_.Frame();
    EXPECT_EQ(store_->players.front(), (PlayerRecord{"ZOE9", photo, 0}));
    EXPECT_EQ(store_->current.name, "ZOE9");
    EXPECT_EQ(newPlayerFlags_, 1);
    EXPECT_EQ(hooks_.games.size(), 1u);

    // "son" in another case is SON: a new photo, no new player.
    const std::size_t count = store_->players.size();
    edit.SetNameToEdit("son");
    edit.Open(&harness_.ActiveWindow());
    EXPECT_EQ(edit.NameField().GetText(), "SON");
    EXPECT_EQ(edit.ChosenPhoto(), "25.jpg");
    edit.Rotate(-1);
    const std::string newPhoto = edit.ChosenPhoto();
    ASSERT_NE(newPhoto, "25.jpg");
    edit.Accept();
    EXPECT_EQ(store_->players.size(), count);
    EXPECT_EQ(store_->players[static_cast<std::size_t>(3 + 1)].photo, newPhoto); // ZOE9 went first
    EXPECT_EQ(store_->current.name, "SON");

    // An empty name is NONAME, which exists; the current player's own name
    // only refreshes the photo.
    edit.SetNameToEdit("SON");
    edit.Open(&harness_.ActiveWindow());
    edit.Accept();
    EXPECT_EQ(store_->current.name, "SON");
    EXPECT_EQ(hooks_.games.size(), 2u);
    edit.SetNameToEdit("");
    edit.Open(&harness_.ActiveWindow());
    edit.Accept();
    EXPECT_EQ(store_->current.name, "NONAME");
    EXPECT_EQ(store_->players.size(), count);
}

TEST_F(PlayerWindowsTest, AFullListRefusesANewPlayerOnScreenButStillTakesAnExistingOne) {
    for (std::size_t i = store_->players.size(); i < kMaxPlayers; ++i) {
        store_->players.push_back({"P" + std::to_string(i), "", 0});
    }
    ANewPlayerWnd edit(&harness_.window, links_);
    edit.SetNameToEdit("NEWCOMER");
    edit.Open(&harness_.ActiveWindow());
    edit.Accept();
    EXPECT_EQ(store_->players.size(), kMaxPlayers);
    EXPECT_EQ(store_->current.name, "NONAME");
    EXPECT_EQ(harness_.ActiveWindow(), &edit); // it stays open and says why
    ASSERT_NE(edit.Refusal(), nullptr);
    EXPECT_TRUE(edit.Refusal()->visible);
    EXPECT_GE(edit.Refusal()->x, 0);
    EXPECT_LE(edit.Refusal()->x + edit.Refusal()->width, ANewPlayerWnd::kWidth);
    harness_.Frame();
    WriteShown(edit, "new-player-refused");

    edit.NameField().SetText("son");
    edit.Accept(); // an existing player needs no room
    EXPECT_EQ(store_->current.name, "SON");
    EXPECT_EQ(store_->players.size(), kMaxPlayers);
    edit.SetNameToEdit("");
    edit.Open(&harness_.ActiveWindow());
    EXPECT_EQ(edit.Refusal(), nullptr); // a fresh start forgets the refusal
}

TEST_F(PlayerWindowsTest, TheNameFieldPastesOnlyWhatCouldBeTyped) {
    ANewPlayerWnd edit(&harness_.window, links_);
    edit.SetNameToEdit("AB");
    edit.Open(&harness_.ActiveWindow());
    PlatformWindow::SetClipboardText("../x y_z/0123456789");
    edit.OnKeyDown('V', kModCtrl);
    EXPECT_EQ(edit.NameField().GetText(), "ABxyz012345");
    edit.NameField().SetText("AB");
    PlatformWindow::SetClipboardText("c\x01"
                                     "d");
    edit.OnKeyDown(kKeyInsert, kModShift);
    EXPECT_EQ(edit.NameField().GetText(), "ABcd");
    edit.Accept();
    EXPECT_EQ(store_->current.name, "ABCD");
    EXPECT_TRUE(IsSafePlayerName(store_->current.name));
}

TEST_F(PlayerWindowsTest, ThePhotoRowListsOnlyPicturesAndFillsUpToFive) {
    const std::vector<std::string> photos = ListPlayerPhotos();
    EXPECT_NE(std::find(photos.begin(), photos.end(), "noname.jpg"), photos.end());
    // A file that is no picture, and names that are no plain file names.
    const fs::path folder = output_ / "photo-pack";
    fs::remove_all(folder);
    fs::create_directories(folder / "PHOTO");
    fs::copy_file("PHOTO/01.jpg", folder / "PHOTO" / "a.JPEG");
    fs::copy_file("PHOTO/02.jpg", folder / "PHOTO" / "b.jpg");
    std::ofstream(folder / "PHOTO" / "notes.jpg") << "not a picture";
    std::ofstream(folder / "PHOTO" / "readme.txt") << "not a picture either";
    fs::current_path(folder);
    EXPECT_EQ(ListPlayerPhotos(), (std::vector<std::string>{"a.JPEG", "b.jpg"}));
    EXPECT_EQ(LoadPlayerPhoto("../PHOTO/b.jpg", 32, 32), nullptr);
    EXPECT_EQ(LoadPlayerPhoto("/etc/passwd", 32, 32), nullptr);
    auto photo = LoadPlayerPhoto("b.jpg", 32, 32);
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->PixelAt(0, 0), kPhotoBorderColour);
    EXPECT_EQ(photo->PixelAt(31, 17), kPhotoBorderColour);

    // The window has no sprite files here: only its photo row is looked at.
    ANewPlayerWnd edit(&harness_.window, links_);
    edit.Open(&harness_.ActiveWindow());
    EXPECT_EQ(edit.Photos(),
              (std::vector<std::string>{"a.JPEG", "b.jpg", "a.JPEG", "b.jpg", "a.JPEG"}));
}

// Pad buttons as SDL sends them from a gamepad.
void PadTap(SDL_GameControllerButton button) {
    SDL_Event event{};
    event.type = SDL_CONTROLLERBUTTONDOWN;
    event.cbutton.button = static_cast<Uint8>(button);
    testing::WindowHarness::Push(event);
    event.type = SDL_CONTROLLERBUTTONUP;
    testing::WindowHarness::Push(event);
}

TEST_F(PlayerWindowsTest, TheOnScreenKeyboardTypesANameWithAPad) {
    ANewPlayerWnd edit(&harness_.window, links_);
    edit.SetNameToEdit("AB");
    edit.Open(&harness_.ActiveWindow());
    harness_.Frame();
    WriteShown(edit, "new-player-keyboard-line");
    // The pad's X goes through the controls to the keyboard's line; A opens it.
    for (int i = 0; i < 10 && edit.KeyFocused() != edit.KeyboardLine(); ++i) {
        PadTap(SDL_CONTROLLER_BUTTON_X);
        harness_.Frame();
    }
    ASSERT_EQ(edit.KeyFocused(), edit.KeyboardLine());
    PadTap(SDL_CONTROLLER_BUTTON_A);
    harness_.Frame();
    AWndKeyboard& keyboard = edit.Keyboard();
    ASSERT_EQ(harness_.ActiveWindow(), &keyboard);
    // Names take letters, digits and "-", no space.
    EXPECT_NE(keyboard.Key('Z'), nullptr);
    EXPECT_NE(keyboard.Key('7'), nullptr);
    EXPECT_NE(keyboard.Key('-'), nullptr);
    EXPECT_EQ(keyboard.Key(' '), nullptr);
    EXPECT_EQ(keyboard.KeyFocused(), keyboard.Key('\n')); // done comes first

    // Right to delete, A twice; left to done, down to the letter under its
    // middle (B), right to C: "C"; down a row from C is M; up and up again
    // to done, and past it nothing.
    const struct {
        std::vector<SDL_GameControllerButton> buttons;
        std::string text;
    } steps[] = {
        {{SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_A}, ""},
        {{SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
          SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_A},
         "C"},
        {{SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_A}, "CM"},
        {{SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_UP,
          SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_A},
         "CM"},
    };
    for (std::size_t i = 0; i + 1 < std::size(steps); ++i) {
        for (SDL_GameControllerButton button : steps[i].buttons) {
            PadTap(button);
            harness_.Frame();
        }
        EXPECT_EQ(edit.NameField().GetText(), steps[i].text) << "step " << i;
    }
    harness_.Frames(10);
    WriteShown(keyboard, "on-screen-keyboard");
    harness_.window.Screen().WritePng(output_ / "on-screen-keyboard-over-new-player.png");
    for (SDL_GameControllerButton button : steps[3].buttons) {
        PadTap(button);
        harness_.Frame();
    }
    // Done closes it; the name stays, and the focus waits on accept.
    EXPECT_EQ(harness_.ActiveWindow(), &edit);
    EXPECT_EQ(edit.NameField().GetText(), "CM");
    EXPECT_EQ(edit.KeyFocused(), edit.AcceptButton());
    PadTap(SDL_CONTROLLER_BUTTON_A);
    harness_.Frames(60); // the accept button bursts first
    EXPECT_EQ(store_->current.name, "CM");
}

TEST_F(PlayerWindowsTest, OneSwitchTypesANameByScanningTheKeyboard) {
    ANewPlayerWnd edit(&harness_.window, links_);
    edit.SetNameToEdit("X");
    edit.Open(&harness_.ActiveWindow());
    harness_.window.oneSwitch.SetOn(true, OneSwitch::kFast);
    // Presses Space when the focus of the active window object comes to `control`.
    const auto pressAt = [&](const OClipControl* control) {
        for (int i = 0; i < 2000 && harness_.ActiveWindow()->KeyFocused() != control; ++i) {
            harness_.Frame(10);
        }
        ASSERT_EQ(harness_.ActiveWindow()->KeyFocused(), control);
        harness_.Key(SDLK_SPACE);
        harness_.Key(SDLK_SPACE, SDL_KEYUP);
        harness_.Frame();
    };
    pressAt(edit.KeyboardLine());
    AWndKeyboard& keyboard = edit.Keyboard();
    ASSERT_EQ(harness_.ActiveWindow(), &keyboard);
    for (char ch : {'\b', 'B', 'E', 'D', '\b', 'E'}) {
        pressAt(keyboard.Key(ch));
        // After a key the scan starts again from done.
        harness_.Frames(harness_.window.oneSwitch.ScanStepMs() / 10 + 1, 10);
        EXPECT_EQ(keyboard.KeyFocused(), keyboard.Key('\n')) << ch;
    }
    EXPECT_EQ(keyboard.Text(), "BEE");
    pressAt(keyboard.Key('\n'));
    ASSERT_EQ(harness_.ActiveWindow(), &edit);
    pressAt(edit.AcceptButton());
    harness_.Frames(60);
    EXPECT_EQ(store_->current.name, "BEE");
}

} // namespace
} // namespace pelloria
