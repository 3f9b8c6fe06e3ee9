// The puzzle level editor: its inputs, the proof before a level is kept, and
// the player's own pack beside the shipped one in the level select.

#include "DialogFixture.h"
#include "game/PuzzleChoice.h"
#include "game/PuzzleModel.h"
#include "game/PuzzleSolver.h"
#include "persist/ConfigTree.h"
#include "persist/Options.h"
#include "persist/PuzzleChoice.h"
#include "platform/KeyCodes.h"
#include "screens/AWndEditor.h"
#include "screens/AWndLevels.h"
#include "tools/levels/LevelsTool.h"

#include <fstream>
#include <sstream>
#include <unistd.h>

namespace pelloria {
namespace {

namespace fs = std::filesystem;
using testing::DialogTest;

constexpr int kPadRightShoulder = kPadBase + 10;

class LevelEditorTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        link_.newGame = [this] { ++newGames_; };
        link_.leaveDemonstration = [] {};
        editor_.testPlay = [this](const Level& level) { played_.push_back(level); };
        editor_.onClosed = [this] { Show(levels_); };
        levels_.openEditor = [this] { Show(editor_); };
        fs::remove_all(players_);
        fs::create_directories(players_);
    }
    void TearDown() override { fs::remove_all(players_); }

    fs::path Pack() const { return players_ / AWndEditor::kPackFile; }
    void Press(int key) {
        harness_.window.OnKeyDown(key, 0);
        harness_.Frame();
    }
    void ClickAt(CellPoint at) {
        harness_.MouseMove(at.x, at.y);
        harness_.Click(at.x, at.y);
        harness_.Frames(2);
    }
    void RightClickAt(CellPoint at) {
        testing::WindowHarness::Button(SDL_MOUSEBUTTONDOWN, at.x, at.y, SDL_BUTTON_RIGHT);
        testing::WindowHarness::Button(SDL_MOUSEBUTTONUP, at.x, at.y, SDL_BUTTON_RIGHT);
        harness_.Frames(2);
    }
    // A few red balls hanging from the top row: one shot clears them.
    void DrawRedRow() {
        for (int cell : {5, 6, 7}) {
            ClickAt(editor_.CellOnScreen(cell));
        }
    }
    int Cell(int cell) const { return editor_.Draft().cells[static_cast<std::size_t>(cell)]; }

    fs::path players_ =
        fs::temp_directory_path() / ("pelloria-editor-" + std::to_string(::getpid()));
    Options options_;
    ConfigTree tree_;
    int newGames_ = 0;
    std::vector<Level> played_;
    GameLink link_;
    AWndEditor editor_{&harness_.window, tree_, players_, link_};
    AWndLevels levels_{&harness_.window, options_, tree_, players_, link_};
};

// The mouse, the keys and the pad each move the cursor, choose colours,
// place and clear balls, and change the budget.
TEST_F(LevelEditorTest, MouseKeysAndPadPlaceClearAndColourCells) {
    ASSERT_EQ(editor_.MissingFile(), "");
    Show(editor_);
    // Mouse: a click places the chosen colour, the palette chooses, a right click clears.
    ClickAt(editor_.CellOnScreen(0));
    EXPECT_EQ(Cell(0), 0);
    ClickAt(editor_.PaletteOnScreen(2));
    EXPECT_EQ(editor_.Colour(), 2);
    ClickAt(editor_.CellOnScreen(1));
    EXPECT_EQ(Cell(1), 2);
    EXPECT_EQ(editor_.Cursor(), 1);
    RightClickAt(editor_.CellOnScreen(0));
    EXPECT_EQ(Cell(0), kEmpty);
    ClickAt(editor_.PaletteOnScreen(6)); // the empty cell
    ClickAt(editor_.CellOnScreen(1));
    EXPECT_EQ(Cell(1), kEmpty);

    struct Step {
        const char* what;
        int key;
        int cursor, colour, cell; // afterwards; `cell` is the cursor's
    };
    const Step steps[] = {
        {"key 4 chooses blue", '4', 1, 3, kEmpty},
        {"Right moves", kKeyRight, 2, 3, kEmpty},
        {"Space places", kKeySpace, 2, 3, 3},
        {"Delete clears", kKeyDelete, 2, 3, kEmpty},
        {"Down goes a row lower", kKeyDown, 2 + kColumns, 3, kEmpty},
        {"Enter places", kKeyReturn, 2 + kColumns, 3, 3},
        {"key 0 chooses the empty cell", '0', 2 + kColumns, kEmpty, 3},
        {"and Enter clears with it", kKeyReturn, 2 + kColumns, kEmpty, kEmpty},
        {"pad: up", kPadUp, 2, kEmpty, kEmpty},
        {"pad: left", kPadLeft, 1, kEmpty, kEmpty},
        {"pad: a shoulder steps the colour round", kPadRightShoulder, 1, 0, kEmpty},
        {"pad: again", kPadRightShoulder, 1, 1, kEmpty},
        {"pad: A places", kPadA, 1, 1, 1},
        {"pad: right", kPadRight, 2, 1, kEmpty},
        {"left at the first column stays", kKeyLeft, 1, 1, 1},
    };
    for (const Step& step : steps) {
        Press(step.key);
        EXPECT_EQ(editor_.Cursor(), step.cursor) << step.what;
        EXPECT_EQ(editor_.Colour(), step.colour) << step.what;
        EXPECT_EQ(Cell(editor_.Cursor()), step.cell) << step.what;
    }
    Press(kKeyLeft);
    EXPECT_EQ(editor_.Cursor(), 0);
    Press(kKeyLeft);
    EXPECT_EQ(editor_.Cursor(), 0) << "the board's edge holds the cursor";

    // The budget: Page Up and Page Down, and the arrow buttons.
    const int first = editor_.Draft().shots;
    Press(kKeyPageUp);
    Press(kKeyPageUp);
    EXPECT_EQ(editor_.Draft().shots, first + 2);
    ClickOn(editor_, editor_.Button(AWndEditor::kFewerId));
    EXPECT_EQ(editor_.Draft().shots, first + 1);
    ClickOn(editor_, editor_.Button(AWndEditor::kMoreId));
    EXPECT_EQ(editor_.Draft().shots, first + 2);

    // The pad's X reaches the buttons; A then presses the one in focus.
    Press(kPadX);
    ASSERT_NE(editor_.KeyFocused(), nullptr);
    EXPECT_EQ(editor_.KeyFocused(), editor_.Button(AWndEditor::kFewerId));
    Press(kPadA);
    harness_.Frames(60);
    EXPECT_EQ(editor_.Draft().shots, first + 1);
    Press(kPadDown); // back on the board
    EXPECT_EQ(editor_.KeyFocused(), nullptr);
    for (int cell : {3, 4, kColumns + 3}) {
        ClickAt(editor_.CellOnScreen(cell));
    }
    WriteScreen("level-editor");

    // Escape leaves for the level select.
    Press(kKeyEscape);
    harness_.Frames(2);
    EXPECT_EQ(Active(), &levels_);
}

// SAVE proves the level before it is kept: the computer player's game when
// nobody cleared it, the player's own test game when one did. The pack it
// goes to passes the checker, plays alike on the rules, and the level select
// lists it beside the shipped pack, every level of it open.
TEST_F(LevelEditorTest, ASavedLevelIsProvenKeptAndListedBesideTheShippedPack) {
    Show(levels_);
    ASSERT_NE(levels_.EditorButton(), nullptr);
    ClickOn(levels_, levels_.EditorButton());
    ASSERT_EQ(Active(), &editor_);
    DrawRedRow();

    ClickOn(editor_, editor_.Button(AWndEditor::kSaveId));
    EXPECT_NE(editor_.Message().find("computer"), std::string::npos) << editor_.Message();
    LevelPackReading saved = ReadLevelPackFile(Pack());
    ASSERT_TRUE(saved.Ok()) << saved.error;
    EXPECT_EQ(saved.pack.name, AWndEditor::kPackName);
    ASSERT_EQ(saved.pack.levels.size(), 1u);
    EXPECT_EQ(saved.pack.levels[0].name, "My-level");

    // The test game: PLAY hands the level over; its cleared aims become the solution.
    ClickAt(editor_.CellOnScreen(kColumns + 6));
    ClickOn(editor_, editor_.Button(AWndEditor::kPlayId));
    ASSERT_EQ(played_.size(), 1u);
    EXPECT_NE(Active(), &editor_);
    const Level& tried = played_[0];
    EXPECT_EQ(tried.cells[kColumns + 6], 0);
    const std::vector<CellPoint> aims = AttemptLevel(tried, Contestant::kMaster, 1).aims;
    editor_.TrialEnded(true, aims);
    Show(editor_);
    ClickOn(editor_, editor_.Button(AWndEditor::kSaveId));
    EXPECT_NE(editor_.Message().find("your test game (shots: " + std::to_string(aims.size())),
              std::string::npos)
        << editor_.Message();
    WriteScreen("level-editor-saved");

    saved = ReadLevelPackFile(Pack());
    ASSERT_EQ(saved.pack.levels.size(), 2u);
    EXPECT_EQ(saved.pack.levels[1].solution, aims);
    for (const Level& level : saved.pack.levels) {
        EXPECT_EQ(CheckLevel(level), "");
        EXPECT_EQ(PlayAims(level, level.solution).state, PuzzleState::kCleared);
    }
    std::ostringstream out, err;
    EXPECT_EQ(RunLevelsTool({"check", Pack().string()}, out, err), 0) << err.str();
    EXPECT_EQ(out.str(), "2 levels\n");

    // Closing after a test game starts the chosen level afresh, and the select
    // opens on the saved level.
    ClickOn(editor_, editor_.Button(AWndEditor::kCloseId));
    EXPECT_EQ(newGames_, 1);
    ASSERT_EQ(Active(), &levels_);
    ASSERT_EQ(levels_.Packs().size(), 2u);
    EXPECT_EQ(levels_.Packs()[0].file.filename(), kShippedPackFile);
    EXPECT_TRUE(levels_.Packs()[1].players);
    EXPECT_EQ(levels_.ShownPack(), 1u);
    WriteScreen("level-select-own-pack");
    ClickOn(levels_, levels_.LevelBox(1));
    EXPECT_EQ(Active(), &screen_);
    EXPECT_EQ(newGames_, 2);
    const PuzzleChoice chosen = ReadPuzzleChoice(tree_);
    EXPECT_EQ(chosen.packFile, AWndEditor::kPackFile);
    EXPECT_EQ(chosen.index, 1);
    EXPECT_EQ(options_.gameType, kPuzzle);
}

// A level that cannot be played or proven is refused with a reason, and
// nothing is written: not a new pack, nor over a damaged one.
TEST_F(LevelEditorTest, AnUnprovableLevelIsRefusedAndNothingIsWritten) {
    Show(editor_);
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> balls; // cell, colour
        int fewerShots;                         // presses of "<"
        const char* said;
    };
    const Case cases[] = {
        {"an empty board", {}, 0, "Place some balls"},
        {"a ball hanging from nothing", {{3 * kColumns + 4, 0}}, 0, "hang from the top row"},
        {"six colours for one shot",
         {{0, 0}, {2, 1}, {4, 2}, {6, 3}, {8, 4}, {10, 5}},
         AWndEditor::kFirstShots - 1,
         "no solution"},
    };
    for (const Case& c : cases) {
        ClickOn(editor_, editor_.Button(AWndEditor::kClearId));
        for (const auto& [cell, colour] : c.balls) {
            ClickAt(editor_.PaletteOnScreen(colour));
            ClickAt(editor_.CellOnScreen(cell));
        }
        for (int i = 0; i < c.fewerShots; ++i) {
            Press(kKeyPageDown);
        }
        ClickOn(editor_, editor_.Button(AWndEditor::kSaveId));
        EXPECT_NE(editor_.Message().find(c.said), std::string::npos)
            << c.what << ": " << editor_.Message();
        EXPECT_FALSE(fs::exists(Pack())) << c.what;
    }
    WriteScreen("level-editor-refused");

    // A damaged pack of the player's is left as it is.
    ClickOn(editor_, editor_.Button(AWndEditor::kClearId));
    ClickAt(editor_.PaletteOnScreen(0));
    DrawRedRow();
    const std::string damaged = "pelloria-levels 1\npack Mine\nlevel\nrow oops\n";
    std::ofstream(Pack()) << damaged;
    ClickOn(editor_, editor_.Button(AWndEditor::kSaveId));
    EXPECT_NE(editor_.Message().find("is no level pack"), std::string::npos) << editor_.Message();
    std::ifstream in(Pack());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damaged);
}

// A damaged pack of the player's own is shown with its fault; the shipped
// pack stays listed and playable, and is played in its place.
TEST_F(LevelEditorTest, ADamagedPlayersPackFallsBackToTheShippedOne) {
    std::ofstream(Pack()) << "pelloria-levels 1\npack Mine\nlevel\nrow oops\n";
    WritePuzzleChoice(tree_, {AWndEditor::kPackFile, 0});
    Show(levels_);
    ASSERT_EQ(levels_.Packs().size(), 2u);
    EXPECT_TRUE(levels_.Packs()[0].error.empty());
    EXPECT_GE(levels_.Packs()[0].pack.levels.size(), 100u);
    EXPECT_FALSE(levels_.Packs()[1].error.empty());
    EXPECT_EQ(levels_.ShownPack(), 1u);
    EXPECT_EQ(levels_.LevelBox(0), nullptr) << "nothing of it to play";
    WriteScreen("level-select-damaged-pack");
    const std::optional<ChosenPuzzle> chosen =
        ChosenLevel(levels_.Packs(), ReadPuzzleChoice(tree_));
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->choice.packFile, kShippedPackFile);
    EXPECT_EQ(chosen->choice.index, 0);
}

} // namespace
} // namespace pelloria
