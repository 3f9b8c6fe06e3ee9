// The level editor in the whole program, headless: from the level select to
// a test game on the game screen and back, a saved level, and that level
// played from the select.

#include "game/AMainWindow.h"
#include "game/PuzzleSolver.h"
#include "main/VirtualRun.h"
#include "persist/PuzzleChoice.h"
#include "platform/KeyCodes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

namespace pelloria {
namespace {

namespace fs = std::filesystem;

class PuzzleEditorRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        startFolder_ = fs::current_path();
        fs::current_path(PELLORIA_PACK_DIR);
        fs::create_directories(shots_);
    }
    void TearDown() override { fs::current_path(startFolder_); }

    void Key(GameApp& app, int key) { app.Window().OnKeyDown(key, 0); }
    // Clicks at (x, y) on the screen, whatever is in front.
    void Click(GameApp& app, int x, int y) {
        app.Window().OnMouseMove(x, y);
        app.Window().OnLButtonDown(x, y);
        app.Window().OnLButtonUp(x, y);
    }
    void Press(GameApp& app, VirtualRun& run, OClip* control) {
        ASSERT_NE(control, nullptr);
        OEngine* front = run.Front();
        Click(app, front->x + static_cast<int>(control->x) + control->width / 2,
              front->y + static_cast<int>(control->y) + control->height / 2);
        run.Pass(700); // a pressed button bursts before it acts
    }

    fs::path startFolder_;
    fs::path shots_ = fs::path(PELLORIA_BUILD_DIR) / "tests" / "test-output";
};

TEST_F(PuzzleEditorRunTest, ALevelMadeInTheEditorIsTriedSavedAndPlayedFromTheSelect) {
    const ScratchSaves saves(fs::temp_directory_path() /
                             ("pelloria-editor-run-" + std::to_string(::getpid())));
    RunOptions options;
    options.headless = true;
    options.mode = kPuzzle;
    options.player = "MAKER";
    GameApp app(options, saves.Folder());
    app.scripted = true;
    VirtualRun run(app);
    ASSERT_TRUE(app.Create());
    run.Pass(9000); // the intro
    auto& screen = static_cast<AMainWindow&>(*app.Screen());
    ASSERT_EQ(run.Front(), &screen);
    GameDialogs& dialogs = *app.Dialogs();
    AWndLevels& select = dialogs.LevelSelect();
    AWndEditor& editor = dialogs.LevelEditor();

    select.Open(&app.Window().Context().activeWindow);
    run.Pass(100);
    Press(app, run, select.EditorButton());
    ASSERT_EQ(run.Front(), &editor);

    // Three red balls in the top row, by the keys, and one below them.
    for (int step = 0; step < 6; ++step) {
        Key(app, kKeyRight);
    }
    for (int key : {kKeySpace, kKeyRight, kKeySpace, kKeyRight, kKeySpace, kKeyDown, kKeySpace}) {
        Key(app, key);
    }
    run.Pass(1500);
    EXPECT_TRUE(run.Take(shots_ / "editor-in-game.png"));
    const Level made = editor.Draft();
    for (int cell : {6, 7, 8, kColumns + 8}) {
        EXPECT_EQ(made.cells[static_cast<std::size_t>(cell)], 0) << cell;
    }

    // PLAY: the level on the game screen, shot as the computer would.
    Press(app, run, editor.Button(AWndEditor::kPlayId));
    ASSERT_EQ(run.Front(), &screen);
    EXPECT_EQ(screen.CurrentGame()->Board().Cells(),
              std::vector<int>(made.cells.begin(), made.cells.end()));
    run.Pass(1000);
    EXPECT_TRUE(run.Take(shots_ / "editor-test-game.png"));
    const std::vector<CellPoint> aims = AttemptLevel(made, Contestant::kMaster, 1).aims;
    ASSERT_FALSE(aims.empty());
    for (const CellPoint& aim : aims) {
        run.Shoot(aim.x, aim.y);
    }
    for (int waited = 0; waited < 30000 && run.Front() != &editor; waited += 100) {
        if (screen.CurrentGame()->State() == TurnState::kCelebration) {
            Click(app, 300, 300);
        }
        run.Pass(100);
    }
    ASSERT_EQ(run.Front(), &editor) << "the editor comes back when the test game ends";
    EXPECT_NE(editor.Message().find("Cleared"), std::string::npos) << editor.Message();

    // SAVE: proven by the test game, kept in the player's own pack.
    Press(app, run, editor.Button(AWndEditor::kSaveId));
    EXPECT_NE(editor.Message().find("your test game"), std::string::npos) << editor.Message();
    const LevelPackReading mine =
        ReadLevelPackFile(saves.Folder() / "levels" / AWndEditor::kPackFile);
    ASSERT_TRUE(mine.Ok()) << mine.error;
    ASSERT_EQ(mine.pack.levels.size(), 1u);
    EXPECT_EQ(mine.pack.levels[0].solution, aims);
    EXPECT_EQ(CheckLevel(mine.pack.levels[0]), "");

    // CLOSE: the select lists the player's pack beside the shipped one, and
    // the saved level plays from it.
    Press(app, run, editor.Button(AWndEditor::kCloseId));
    ASSERT_EQ(run.Front(), &select);
    ASSERT_EQ(select.Packs().size(), 2u);
    EXPECT_EQ(select.ShownPack(), 1u);
    Press(app, run, select.LevelBox(0));
    ASSERT_EQ(run.Front(), &screen);
    EXPECT_EQ(ReadPuzzleChoice(app.Store().optionsTree).packFile, AWndEditor::kPackFile);
    EXPECT_EQ(screen.CurrentGame()->Board().Cells(),
              std::vector<int>(made.cells.begin(), made.cells.end()));
}

} // namespace
} // namespace pelloria
