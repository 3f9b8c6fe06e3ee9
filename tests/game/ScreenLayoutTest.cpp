// The texts of the game screen and the result window laid out with the
// longest name and the largest numbers: each inside its place, none over
// another; and how the screen begins a game.

#include "engine/PictureFixture.h"
#include "engine/SpriteText.h"
#include "engine/WindowHarness.h"
#include "field/ABallStr.h"
#include "game/AMainWindow.h"
#include "game/Game.h"
#include "game/GameResources.h"
#include "game/LevelProof.h"
#include "game/PuzzleModel.h"
#include "game/PuzzleProgress.h"
#include "persist/ConfigTree.h"
#include "persist/Options.h"
#include "persist/ProfileStore.h"
#include "platform/GameRandom.h"
#include "screens/AWndResult.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

namespace pelloria {
namespace {

namespace fs = std::filesystem;
namespace names = assetnames;

// The places the screen's painting gives them.
constexpr PixelRect kScreen{0, 0, 800, 600};
constexpr PixelRect kCard{612, 392, 758, 548};
constexpr PixelRect kScoreTray{582, 552, 796, 596};
const std::string kLongestName = "WWWWWWWWWWW"; // the widest letter, as often as a name may hold

PixelRect RectOf(const OClip& sprite) {
    const int left = static_cast<int>(sprite.x), top = static_cast<int>(sprite.y);
    return {left, top, left + sprite.width, top + sprite.height};
}
bool Inside(const PixelRect& inner, const PixelRect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}
bool Overlap(const PixelRect& a, const PixelRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
std::string Show(const PixelRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " .. " + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

template <std::size_t N>
void LoadTable(std::array<std::unique_ptr<OClip>, N>& table, const char* pattern) {
    for (std::size_t i = 0; i < N; ++i) {
        auto clip = std::make_unique<OClip>();
        if (clip->Load(names::FileName(pattern, static_cast<int>(i)))) {
            table[i] = std::move(clip);
        }
    }
}

class ScreenLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = fs::current_path();
        // A folder of each test's own: ctest runs them side by side, and one
        // clearing a shared folder pulled the saves from under another.
        folder_ = testing::TestOutputFolder() /
                  ("screen-layout-" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder_);
        fs::current_path(PELLORIA_PACK_DIR);
        LoadTable(resources_.fonts, names::kFontFile);
        LoadTable(resources_.balls, names::kBallFile);
        LoadTable(resources_.general, names::kGeneralFile);
        LoadTable(resources_.buttons, names::kButtonFile);
        options_.level = 0; // "Easy Ride": the longest level name
        screen_ =
            std::make_unique<AMainWindow>(&harness_.window, resources_, options_, tree_, folder_);
        screen_->SetPlayer(kLongestName, fs::path(names::kPhotoFolder) / "28.jpg");
        screen_->Open(&harness_.ActiveWindow());
        screen_->CreateGame(AMainWindow::GameStart::kFresh);
    }
    void TearDown() override {
        screen_.reset();
        fs::current_path(saved_);
    }

    // Clicks `aims` as a player would, then clicks the celebration away,
    // until `over`.
    void PlayToTheEnd(const std::vector<CellPoint>& aims, const std::function<bool()>& over) {
        for (const CellPoint& aim : aims) {
            for (int i = 0; i < 3000 && !screen_->ReadyToShoot(); ++i) {
                harness_.Frame();
            }
            ASSERT_TRUE(screen_->ReadyToShoot());
            harness_.MouseMove(aim.x, aim.y);
            harness_.Click(aim.x, aim.y);
            harness_.Frame();
        }
        for (int i = 0; i < 3000 && !over(); ++i) {
            if (screen_->CurrentGame()->State() == TurnState::kCelebration) {
                harness_.Click(300, 300);
            }
            harness_.Frame();
        }
    }

    testing::WindowHarness harness_;
    GameResources resources_;
    Options options_;
    ConfigTree tree_;
    fs::path saved_, folder_;
    std::unique_ptr<AMainWindow> screen_;
};

TEST_F(ScreenLayoutTest, TheLongestNameTheLevelBannerTheSignsAndTheScoreKeepToTheirPlaces) {
    ASSERT_NE(screen_->PlayerNameSprite(), nullptr);
    ASSERT_NE(screen_->PlayerPhotoSprite(), nullptr);
    const PixelRect name = RectOf(*screen_->PlayerNameSprite());
    const PixelRect photo = RectOf(*screen_->PlayerPhotoSprite());
    EXPECT_TRUE(Inside(name, kCard)) << Show(name);
    EXPECT_TRUE(Inside(photo, kCard)) << Show(photo);
    EXPECT_FALSE(Overlap(name, photo)) << Show(name) << " and " << Show(photo);

    // The skill level's banner: the only label of a new game's first frame.
    const OClip* banner = nullptr;
    for (const OClip* sprite : screen_->Sprites()) {
        if (sprite->z == -200) {
            banner = sprite;
        }
    }
    ASSERT_NE(banner, nullptr);
    const PixelRect bannerPlace = RectOf(*banner);
    EXPECT_TRUE(Inside(bannerPlace, kScreen)) << Show(bannerPlace);
    EXPECT_FALSE(Overlap(bannerPlace, kCard)) << Show(bannerPlace);

    for (const OClip* sign : {screen_->DemoSign(), screen_->ReplaySign()}) {
        ASSERT_NE(sign, nullptr);
        const PixelRect place = RectOf(*sign);
        EXPECT_TRUE(Inside(place, kScreen)) << Show(place);
        EXPECT_FALSE(Overlap(place, kCard)) << Show(place);
    }

    // Nine digits, the most the score shows, all in the tray.
    Game& game = *screen_->CurrentGame();
    game.ScoreDisplay().Show(999999999);
    for (int i = 0; i < 9; ++i) {
        const ABallStr& digit = game.ScoreDisplay().Digit(i);
        ASSERT_TRUE(digit.visible) << i;
        const PixelRect place{static_cast<int>(digit.x), digit.floorY,
                              static_cast<int>(digit.x) + digit.width, digit.floorY + digit.height};
        EXPECT_TRUE(Inside(place, kScoreTray)) << i << ": " << Show(place);
    }
}

// Agreeing to give up a game deals one new board, not two: the board is the
// one a single fresh start deals from the same state of the generator.
TEST_F(ScreenLayoutTest, ANewGameAgreedToIsDealtOnce) {
    GameSrand(7);
    screen_->CreateGame(AMainWindow::GameStart::kFresh);
    const std::vector<int> dealt = screen_->CurrentGame()->Board().Cells();
    const int rowsDealt = screen_->CurrentGame()->Board().rowsAdded;
    GameSrand(7);
    screen_->OnRestartAnswer(0);
    EXPECT_EQ(screen_->CurrentGame()->Board().Cells(), dealt);
    EXPECT_EQ(screen_->CurrentGame()->Board().rowsAdded, rowsDealt);
}

// Any window opened over the screen stops it: digits on their way down land
// first, or they would hang beside the buttons until it closes.
TEST_F(ScreenLayoutTest, ScoreDigitsOnTheirWayLandWhenAWindowOpensOverTheScreen) {
    Game& game = *screen_->CurrentGame();
    for (int i = 0; i < 3; ++i) {
        harness_.Frame();
    }
    game.ScoreDisplay().Show(10);
    harness_.Frame();
    const ABallStr& tens = game.ScoreDisplay().Digit(1);
    ASSERT_TRUE(tens.visible);
    ASSERT_LT(tens.y, tens.floorY - 100) << "still high above the tray";
    OEngine dialog(&harness_.window, 300, 200, 200, 100);
    dialog.Open(&harness_.ActiveWindow());
    for (int i = 0; i < 2; ++i) {
        const ABallStr& digit = game.ScoreDisplay().Digit(i);
        const PixelRect place = RectOf(digit);
        EXPECT_TRUE(Inside(place, kScoreTray)) << i << ": " << Show(place);
    }
    dialog.Close(0);
    harness_.Frames(20);
    EXPECT_TRUE(Inside(RectOf(tens), kScoreTray)) << "and stay there: " << Show(RectOf(tens));
}

// The short line from the launcher shows where the ball leaves, whatever
// aims: the mouse as the keys. The aim guide takes its place when it is on.
TEST_F(ScreenLayoutTest, TheLauncherLineFollowsTheMouseAsItFollowsTheKeys) {
    auto lineDots = [this] {
        std::vector<PixelRect> dots;
        for (const OClip* sprite : screen_->Sprites()) {
            if (sprite->visible && sprite->z == -14) {
                dots.push_back(RectOf(*sprite));
            }
        }
        return dots;
    };
    for (int i = 0; i < 1000 && !screen_->AimShown().ArrowShown(); ++i) {
        harness_.Frame();
    }
    ASSERT_TRUE(screen_->AimShown().ArrowShown()) << "before the mouse moves: straight up";
    struct Case {
        int dx, dy; // from the launcher to the pointer
    };
    for (const Case c : {Case{100, -100}, Case{-60, -200}, Case{0, -150}}) {
        screen_->OnMouseMove(static_cast<int>(kShotStartX) + c.dx,
                             static_cast<int>(kShotStartY) + c.dy);
        harness_.Frame();
        EXPECT_TRUE(screen_->AimShown().ArrowShown());
        EXPECT_FALSE(screen_->AimShown().GuideShown());
        const auto dots = lineDots();
        ASSERT_EQ(dots.size(), static_cast<std::size_t>(AimSprites::kArrowDots)) << c.dx;
        for (const PixelRect& dot : dots) {
            // Each dot's centre lies on the line from the launcher to the pointer.
            const double x = (dot.left + dot.right) / 2.0 - kShotStartX;
            const double y = (dot.top + dot.bottom) / 2.0 - kShotStartY;
            EXPECT_LT(y, 0) << c.dx;
            EXPECT_NEAR(x * c.dy, y * c.dx, 2.0 * std::hypot(c.dx, c.dy)) << c.dx << "," << c.dy;
        }
    }
    options_.aimGuide = true;
    harness_.Frame();
    EXPECT_TRUE(screen_->AimShown().GuideShown());
    EXPECT_FALSE(screen_->AimShown().ArrowShown());
}

// A level from the editor is played once in Puzzle, its aims going back as
// the player shot them; the chosen level comes back after it. A level saved
// with those aims plays alike on the rules alone.
TEST_F(ScreenLayoutTest, AnEditedLevelIsPlayedOnceAndItsAimsGoBack) {
    Level level;
    level.name = "Three";
    level.shots = 4;
    for (int cell : {6, 7, 8, kColumns + 7}) {
        level.cells[static_cast<std::size_t>(cell)] = 2;
    }
    ASSERT_EQ(ProveLevel(level, {}).source, ProofSource::kComputerPlayer);
    std::vector<std::pair<bool, std::vector<CellPoint>>> ended;
    screen_->dialogs.trialEnded = [&](bool cleared, const std::vector<CellPoint>& aims) {
        ended.emplace_back(cleared, aims);
    };
    screen_->PlayTrial(level);
    EXPECT_EQ(options_.gameType, kPuzzle);
    PlayToTheEnd(level.solution, [&] { return !ended.empty(); });
    harness_.Frames(100);
    ASSERT_EQ(ended.size(), 1u) << "told once, though the finished game stays";
    EXPECT_TRUE(ended[0].first);
    EXPECT_EQ(ended[0].second, level.solution);
    EXPECT_EQ(tree_.Entries().count("Game.Puzzle.Best." + LevelKey(level)), 0u)
        << "no result is kept";

    // Any later game is the chosen level's, not the edited one; cleared, it
    // offers its row in the result window.
    screen_->CreateGame(AMainWindow::GameStart::kFresh);
    const LevelPackReading shipped = ReadLevelPackFile("levels/pelloria.levels");
    ASSERT_TRUE(shipped.Ok()) << shipped.error;
    const Level& first = shipped.pack.levels.at(0);
    EXPECT_EQ(screen_->CurrentGame()->Board().Cells(),
              std::vector<int>(first.cells.begin(), first.cells.end()));
    std::vector<bool> results;
    screen_->dialogs.results = [&](bool sniper) { results.push_back(sniper); };
    PlayToTheEnd(first.solution, [&] { return !results.empty(); });
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(ended.size(), 1u);
}

TEST(ResultLayout, TheLargestNumbersStandOnOneEdgeInsideTheBorder) {
    testing::WindowHarness harness;
    const fs::path saved = fs::current_path();
    fs::current_path(PELLORIA_PACK_DIR);
    {
        AWndResult window(&harness.window, ResultLinks{});
        window.Open(&harness.ActiveWindow(), {999999999, 999999999, 0});
        std::vector<PixelRect> numbers, labels;
        for (const OClip* sprite : window.Sprites()) {
            const auto* text = dynamic_cast<const SpriteText*>(sprite);
            if (!text || text->Text().empty()) {
                continue;
            }
            const bool digits = text->Text().find_first_not_of("0123456789") == std::string::npos;
            (digits ? numbers : labels).push_back(RectOf(*text));
        }
        ASSERT_EQ(numbers.size(), 3u);
        constexpr int kBorder = 30; // the panel's frame and a little air
        for (const PixelRect& number : numbers) {
            EXPECT_EQ(number.right, numbers[0].right);
            EXPECT_LE(number.right, AWndResult::kWidth - kBorder) << Show(number);
            for (const PixelRect& label : labels) {
                EXPECT_FALSE(Overlap(number, label)) << Show(number) << " and " << Show(label);
            }
        }
        window.Close(0);
    }
    fs::current_path(saved);
}

// With one switch the aim sweeps from side to side on its own, the mouse no
// longer aims, a press shoots where it points; a hold goes through the
// screen's buttons, and past the last one back to the board.
TEST_F(ScreenLayoutTest, OneSwitchSweepsTheAimShootsAndAHoldScansTheButtons) {
    options_.oneSwitch = true;
    options_.switchPace = kFastPace;
    screen_->ApplyFrameInterval();
    ASSERT_TRUE(harness_.window.oneSwitch.On());
    for (int i = 0; i < 1000 && !screen_->ReadyToShoot(); ++i) {
        harness_.Frame();
    }
    ASSERT_TRUE(screen_->ReadyToShoot());
    double least = 0, most = 0;
    for (int i = 0; i < 500; ++i) { // 5 s: more than a sweep across and back at the fast pace
        harness_.Frame();
        least = std::min(least, screen_->Aim().Degrees());
        most = std::max(most, screen_->Aim().Degrees());
    }
    EXPECT_DOUBLE_EQ(least, -AimControl::kMostDegrees);
    EXPECT_DOUBLE_EQ(most, AimControl::kMostDegrees);
    const double before = screen_->Aim().Degrees();
    screen_->OnMouseMove(static_cast<int>(kShotStartX) + 200, static_cast<int>(kShotStartY) - 50);
    EXPECT_DOUBLE_EQ(screen_->Aim().Degrees(), before);

    harness_.Key(SDLK_SPACE);
    harness_.Key(SDLK_SPACE, SDL_KEYUP);
    harness_.Frame();
    EXPECT_EQ(screen_->CurrentGame()->ShotsFired(), 1) << "the press did not shoot";

    harness_.Key(SDLK_SPACE);
    harness_.Frames(OneSwitch::kHoldMs / 10 + 2);
    harness_.Key(SDLK_SPACE, SDL_KEYUP);
    harness_.Frame();
    std::vector<const OClipControl*> scanned;
    for (int i = 0; i < 3000 && screen_->KeyFocused(); ++i) {
        if (scanned.empty() || scanned.back() != screen_->KeyFocused()) {
            scanned.push_back(screen_->KeyFocused());
        }
        harness_.Frame();
    }
    ASSERT_FALSE(scanned.empty());
    EXPECT_EQ(scanned.front(), screen_->Button(AMainWindow::kNewGame));
    EXPECT_EQ(screen_->KeyFocused(), nullptr) << "the scan did not end";
    EXPECT_TRUE(std::find(scanned.begin(), scanned.end(), screen_->Button(AMainWindow::kTop10)) !=
                scanned.end());
}

} // namespace
} // namespace pelloria
