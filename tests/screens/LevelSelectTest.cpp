#include "DialogFixture.h"
#include "game/PuzzleProgress.h"
#include "persist/ConfigTree.h"
#include "persist/PuzzleChoice.h"
#include "screens/AWndLevels.h"
#include "screens/AWndMenu.h"

#include <unistd.h>

namespace pelloria {
namespace {

namespace fs = std::filesystem;
using testing::DialogTest;

// The menu's Puzzle box opens the level select over a new Puzzle game, and a
// level chosen there starts at once; the shipped pack is the generated one.
class LevelSelectTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        options_.level = 1, options_.gameType = kStrategy;
        link_.newGame = [this] { ++newGames_; };
        link_.leaveDemonstration = [] {};
        link_.levelSelect = [this] { Show(levels_); };
        fs::create_directories(players_);
    }
    void TearDown() override { fs::remove_all(players_); }

    const LevelPack& Shipped() const { return levels_.Packs().at(0).pack; }

    fs::path players_ =
        fs::temp_directory_path() / ("pelloria-levelselect-" + std::to_string(::getpid()));
    Options options_;
    ConfigTree tree_;
    int newGames_ = 0;
    GameLink link_;
    AWndRest question_{&harness_.window};
    AWndMenu menu_{&harness_.window, options_, link_, question_};
    AWndLevels levels_{&harness_.window, options_, tree_, players_, link_};
};

TEST_F(LevelSelectTest, ThePuzzleBoxOpensTheSelectAndAnOpenLevelStarts) {
    ASSERT_EQ(levels_.MissingFile(), "");
    Show(menu_);
    ClickOn(menu_, menu_.ModeBox(kPuzzle));
    EXPECT_TRUE(menu_.ModeBox(kPuzzle)->checked);
    ClickOn(menu_, menu_.AcceptButton());
    EXPECT_EQ(options_.gameType, kPuzzle);
    EXPECT_EQ(newGames_, 1);
    ASSERT_EQ(Active(), &levels_) << "the select opens over the new game";
    ASSERT_EQ(levels_.Packs().size(), 1u);
    EXPECT_EQ(levels_.Packs()[0].file.filename(), kShippedPackFile);
    EXPECT_GE(Shipped().levels.size(), 100u);
    WriteScreen("level-select");

    // Nothing cleared: only the first few stand open; a locked one does nothing.
    ClickOn(levels_, levels_.LevelBox(kLevelsOpenAhead));
    EXPECT_EQ(Active(), &levels_);
    EXPECT_EQ(newGames_, 1);

    ClickOn(levels_, levels_.LevelBox(2));
    EXPECT_EQ(Active(), &screen_);
    EXPECT_EQ(newGames_, 2);
    const PuzzleChoice chosen = ReadPuzzleChoice(tree_);
    EXPECT_EQ(chosen.packFile, kShippedPackFile);
    EXPECT_EQ(chosen.index, 2);
}

TEST_F(LevelSelectTest, ClearedLevelsAreCheckedWithTheirBestAndOpenTheOnesAhead) {
    Show(levels_); // reads the packs
    PuzzleProgress progress;
    progress.Record(Shipped().levels[0], 4);
    progress.Record(Shipped().levels[1], 6);
    progress.Save(tree_);
    WritePuzzleChoice(tree_, {kShippedPackFile, 1});
    levels_.Close(0);
    harness_.Frame();

    Show(levels_);
    EXPECT_TRUE(levels_.LevelBox(0)->checked);
    EXPECT_TRUE(levels_.LevelBox(1)->checked);
    EXPECT_FALSE(levels_.LevelBox(2)->checked);
    WriteScreen("level-select-progress");
    // Two cleared: the fifth level (two plus the three ahead) is open, the sixth not.
    ClickOn(levels_, levels_.LevelBox(2 + kLevelsOpenAhead));
    EXPECT_EQ(Active(), &levels_);
    ClickOn(levels_, levels_.LevelBox(1 + kLevelsOpenAhead));
    EXPECT_EQ(Active(), &screen_);
    EXPECT_EQ(ReadPuzzleChoice(tree_).index, 1 + kLevelsOpenAhead);
    EXPECT_EQ(options_.gameType, kPuzzle);

    // Escape closes without a game.
    Show(levels_);
    testing::WindowHarness::Key(SDLK_ESCAPE);
    harness_.Frames(2);
    EXPECT_EQ(Active(), &screen_);
    EXPECT_EQ(newGames_, 1);
}

} // namespace
} // namespace pelloria
