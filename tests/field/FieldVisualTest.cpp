/*
 * Drives a Field4 through the TestField harness and checks what its view shows, in what order, and
 * where the sprites end up. Each test builds a fresh harness with an empty board, lays out cells
 * with Set, starts a rule action such as BurstFrom, DropLoose, PushRowsDown or a queued piece,
 * then plays frames until a condition holds. Frame runs the field's update and then the host's
 * tick, so sprites move only as the screen would move them. The observer lists and the game's log
 * record the order of events, and sprite fields show positions and frames. The last tests drive
 * ABall on its own, without a field.
 */
#include "field/FieldTestSupport.h"
#include "field/PlainBallPicture.h"
#include "field/ShotFlight.h"
#include "persist/ConfigTree.h"
#include "persist/GameMode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace pelloria {
namespace {

using testing::CellAt;
using testing::TestField;

// Calls of Update until `done`, at most `most`.
template <typename Done> int UpdatesUntil(TestField& t, Done done, int most = 10000) {
    // The condition is checked before each frame, so a condition that already holds returns 0. The
    // `most` cap stops a condition that never holds from hanging the test; the caller's later
    // checks then fail instead.
    int calls = 0;
    while (!done() && calls < most) {
        t.Frame();
        ++calls;
    }
    return calls;
}

TEST(FieldVisualBurst, SixBallsTakeSixStepsOfElevenUpdatesEach) {
    struct Case {
        int mode;
        int scores;
    };
    // AddBurst adds one per burst only when the mode is not kSniper, so the six bursts score 6 in
    // the first case and 0 in the Sniper case.
    for (const Case c : {Case{0, 6}, Case{kSniper, 0}}) {
        TestField t;
        t.game.settings.gameMode = c.mode;
        t.Set({"111111"});
        ASSERT_TRUE(t.field.BurstFrom(0, 3));
        std::vector<int> burstAt; // the Update call of each burst
        // Because `done` runs before each frame, t.updates is the number of frames already played.
        // A burst seen at 1 therefore appeared in the first frame, and each later one appears 11
        // frames after the one before.
        const int calls = UpdatesUntil(t, [&] {
            if (t.burst.size() > burstAt.size()) {
                burstAt.push_back(t.updates);
            }
            return !t.game.afterShots.empty();
        });
        EXPECT_EQ(calls, 67); // 66 calls pass before the turn goes on
        EXPECT_EQ(burstAt, (std::vector<int>{1, 12, 23, 34, 45, 56}));
        EXPECT_EQ(t.burst, (std::vector<int>{0, 1, 2, 3, 4, 5})); // the search order
        EXPECT_EQ(t.game.burstScores, c.scores);
        // Six entries, one sound per burst, all with the same number.
        EXPECT_EQ(t.view->sounds, std::vector<int>(6, 6));
        EXPECT_EQ(t.game.afterShots, (std::vector<bool>{true})); // nothing fell
        for (int cell = 0; cell < 6; ++cell) {
            EXPECT_EQ(t.view->Sprite(cell), nullptr);
        }
        // Burst sprites leave the view and the host alike.
        EXPECT_EQ(t.host.Sprites().size(), 0u);
    }
}

TEST(FieldVisualBurst, TheRulesDecideAtLandingAndGoOnOnceShown) {
    // A burst, then the falls that scored, both decided as the ball lands;
    // the turn goes on after the view has shown them. Then two new rows that
    // slide in and grow, after which nothing falls.
    TestField t;
    // Three touching 1s burst from cell 3; the 2 below them is then left hanging and falls, which
    // gives the single fall score.
    t.Set({"...1", "..11", "..2"});
    // Cleared so that only what BurstFrom and the frames ask for is compared.
    t.game.log.clear();
    ASSERT_TRUE(t.field.BurstFrom(3, 3));
    // The rules run at once: the chain resets and the fall score are already in before any frame,
    // and nothing has been shown yet.
    EXPECT_EQ(t.game.log, (std::vector<std::string>{"chain", "chain"}));
    EXPECT_EQ(t.game.fallScores, 1);
    t.FinishAnimations();
    // The view then shows the three bursts and the fall, and AfterShot comes last, once showing
    // has ended.
    std::vector<std::string> expected = {"chain", "chain", "burst",     "burst",
                                         "burst", "fall",  "after shot"};
    EXPECT_EQ(t.game.log, expected);
    EXPECT_EQ(t.game.fallScores, 1);

    t.Set({"1", "2"});
    t.game.log.clear();
    ASSERT_TRUE(t.field.PushRowsDown(1));
    EXPECT_EQ(t.field.View().State(), ViewState::kMoving);
    t.FinishAnimations();
    std::vector<std::string> log = t.game.log;
    // std::unique merges neighbouring repeats, so the 17 draws and 17 appears become one entry
    // each, and only the order of kinds is compared.
    log.erase(std::unique(log.begin(), log.end()), log.end());
    EXPECT_EQ(log, (std::vector<std::string>{"move", "draw", "appear", "chain", "after shot"}));
    EXPECT_EQ(t.appeared.size(), 17u); // the new top row
    // The 2 that sat in row 1 is now in row 2, and row 0 holds the new drawn row.
    EXPECT_EQ(t.Rows(3)[2], "2................");
    for (int cell : {CellAt(0, 1), CellAt(0, 2)}) {
        ASSERT_NE(t.view->Sprite(cell), nullptr);
        EXPECT_EQ(t.view->Sprite(cell)->x, t.field.CellPosition(cell).x); // glided home
    }
}

// The view plays what it is handed and decides nothing: the board, the
// counts and the turn stay as the rules left them.
TEST(FieldVisualPlay, APieceShowsItsBallsAndLeavesTheRulesAlone) {
    // The pointer to member names the TestField list that the observer fills for this event kind,
    // so a single loop can check bursts and falls alike.
    struct Case {
        ViewState piece;
        TurnEvent::Kind kind;
        std::vector<int> TestField::*shown;
    };
    const Case cases[] = {
        {ViewState::kBursting, TurnEvent::Kind::kBurst, &TestField::burst},
        {ViewState::kFalling, TurnEvent::Kind::kFall, &TestField::fallen},
    };
    for (const Case& c : cases) {
        TestField t;
        t.Set({"1116"});
        const std::vector<int> before = t.field.Cells();
        std::vector<TurnEvent> events;
        for (int cell : {0, 1, 3}) {
            events.push_back({c.kind, cell, 0, 10 * cell});
        }
        // Played straight on the inner view, outside the field, so no rule runs and nothing
        // reaches the game.
        t.view->Play(c.piece, events);
        EXPECT_EQ(t.view->State(), c.piece);
        // Only the view is updated here, with no host tick, and at most 100 times so a stuck piece
        // fails the check below.
        for (int i = 0; i < 100 && t.view->Playing(); ++i) {
            t.view->Update(10);
        }
        EXPECT_FALSE(t.view->Playing());
        EXPECT_EQ(t.*c.shown, (std::vector<int>{0, 1, 3}));
        for (int cell : {0, 1, 3}) {
            EXPECT_EQ(t.view->Sprite(cell), nullptr) << cell;
        }
        // Cell 2 had no event, so its sprite stays.
        EXPECT_NE(t.view->Sprite(2), nullptr);
        EXPECT_EQ(t.field.Cells(), before);
        EXPECT_EQ(t.field.View().State(), ViewState::kIdle);
        EXPECT_EQ(t.game.burstScores + t.game.fallScores + t.game.blackBonus, 0);
        EXPECT_TRUE(t.game.afterShots.empty());
    }
}

TEST(FieldVisualFall, BlackBallsDropToTheFloorAndColouredOnesUpToThreeRows) {
    TestField t;
    t.game.settings.gameMode = 3;
    // Coloured falls draw a random distance, so three seeds are tried. The same harness is reused,
    // and Set starts a new board each round.
    for (unsigned seed : {1u, 7u, 12345u}) {
        GameSrand(seed);
        // Empty strings are empty rows. In this test the balls of value 6 are the black ones and
        // the 5 is coloured.
        t.Set({"", "5.6", "", "", "", "", "6"});
        t.field.DropLoose(); // nothing hangs from the top
        ABall* black = t.view->Sprite(CellAt(0, 6));
        ABall* black2 = t.view->Sprite(CellAt(2, 1));
        ABall* coloured = t.view->Sprite(CellAt(0, 1));
        t.FinishAnimations();
        for (ABall* ball : {black, black2}) {
            // A black ball's fall ends exactly at the floor, whatever row it starts from.
            EXPECT_EQ(ball->fallStartY + ball->fallDistance, kFieldBottom);
            EXPECT_EQ(ball->reportHost, &t.host);
        }
        // The coloured ball falls an even distance between 32 and 94 on every seed.
        EXPECT_GE(coloured->fallDistance, 32);
        EXPECT_LE(coloured->fallDistance, 94);
        EXPECT_EQ(coloured->fallDistance % 2, 0);
        EXPECT_EQ(coloured->reportHost, nullptr);
        // The falls go on after the view is idle, so the host's tick is waited for until its
        // sprites are gone.
        UpdatesUntil(t, [&] { return t.host.Sprites().empty(); });
        EXPECT_TRUE(t.host.Sprites().empty()); // every fall ended
        // Only the black balls report their end to the screen.
        EXPECT_EQ(t.host.arrived.size(), 2u);
        t.host.arrived.clear();
    }
    // 3 seeds times 2 black balls times the 10 that each AddDropBonus adds.
    EXPECT_EQ(t.game.blackBonus, 60);
    // One BlackBallFalls call for each black ball in each round: 3 times 2.
    EXPECT_EQ(t.game.ballsInMotion.size(), 6u);
}

TEST(FieldVisualFall, ACellWithoutSpriteIsSkipped) {
    TestField t;
    t.Set({"", "5"});
    t.field.Cells()[CellAt(3, 3)] = 2; // a ball the view has no sprite for
    t.field.DropLoose();
    EXPECT_EQ(t.FinishAnimations(), 13); // two fall steps and the last, 6 Updates apart
    // Only the ball with a sprite is shown falling; the sprite-less cell adds no event to the
    // list.
    EXPECT_EQ(t.fallen, (std::vector<int>{CellAt(0, 1)}));
    EXPECT_EQ(t.game.afterShots, (std::vector<bool>{true}));
}

TEST(FieldVisualAppear, TenBallsAStepAndABadValueStopsTheUpdate) {
    TestField t;
    std::vector<TurnEvent> appear;
    for (int i = 0; i < 25; ++i) {
        // Values cycle 0 to 5; cell 12 is then given 9.
        t.field.Cells()[i] = i % 6;
        appear.push_back({TurnEvent::Kind::kAppear, i, i % 6});
    }
    t.field.Cells()[12] = 9; // not a ball picture
    appear[12].value = 9;
    t.field.View().QueuePiece(ViewState::kBoardAppearing, appear);
    // The first frame shows the first ten cells, 0 to 9.
    t.Frame();
    EXPECT_EQ(t.appeared.size(), 10u);
    EXPECT_EQ(t.view->sounds, (std::vector<int>{0, 0})); // with 24 and 16 entries left
    // The next step shows cells 10 and 11, and the bad value in cell 12 ends that update, so only
    // 12 have appeared.
    t.Frames(6);
    EXPECT_EQ(t.appeared.size(), 12u); // cell 12 ended that step
    EXPECT_EQ(t.view->Sprite(12), nullptr);
    // The step after that shows cells 13 to 22, and two cells are still left, so the piece is not
    // over.
    t.Frames(6);
    EXPECT_EQ(t.appeared.size(), 22u);
    EXPECT_EQ(t.field.View().State(), ViewState::kBoardAppearing);
    EXPECT_EQ(t.FinishAnimations(), 12);

    // Cell 24 is the last one shown; it starts growing, so the test waits for it to rest at the
    // full frame.
    ABall* ball = t.view->Sprite(24);
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->z, -15.0);
    UpdatesUntil(t, [&] { return ball->state == ABall::kResting; });
    EXPECT_EQ(ball->currentFrame, ABall::kFullFrame);
    t.Frames(20);
    EXPECT_EQ(ball->currentFrame, ABall::kFullFrame); // it holds
}

TEST(FieldVisualAppear, ARestoredBoardShowsAtOnceAndIdle) {
    TestField t;
    t.Set({"0126"});
    ConfigTree tree;
    t.field.SaveCells(tree);
    TestField back;
    // LoadCells makes every sprite at once, at its cell, at the full frame, with no appear piece,
    // so the view is idle straight away.
    back.field.NewBoard(true);
    back.field.LoadCells(tree);
    EXPECT_EQ(back.field.View().State(), ViewState::kIdle);
    for (int cell = 0; cell < 4; ++cell) {
        ABall* ball = back.view->Sprite(cell);
        ASSERT_NE(ball, nullptr);
        EXPECT_EQ(ball->currentFrame, ABall::kFullFrame);
        EXPECT_EQ(ball->colour, t.field.Cells()[cell]);
        EXPECT_EQ(ball->x, back.field.CellPosition(cell).x);
    }
    EXPECT_EQ(back.host.Sprites().size(), 4u);
}

TEST(FieldVisualMove, WithoutSpringsBallsGlideAndWithThemSpringsCarryThem) {
    for (bool springs : {false, true}) {
        TestField t;
        t.game.settings.vibrationOn = springs;
        t.Set({"12"});
        ABall* ball = t.view->Sprite(0);
        // After one frame the sprite has moved over to the cell one row down.
        t.field.PushRowsDown(1);
        t.Frame();
        EXPECT_EQ(t.view->Sprite(CellAt(0, 1)), ball);
        const CellPoint to = t.field.CellPosition(CellAt(0, 1));
        // Without springs the move is one queued path point. With springs, home is set to the new
        // cell and the path stays empty, so the spring pulls the ball there.
        if (!springs) {
            ASSERT_EQ(ball->path.size(), 1u);
            EXPECT_EQ(ball->path.front(), (PathPoint{25, 41, 0, 5.0}));
            EXPECT_TRUE(ball->moving);
        } else {
            EXPECT_EQ(ball->homeX, to.x);
            EXPECT_EQ(ball->homeY, to.y);
            EXPECT_TRUE(ball->path.empty());
        }
        t.FinishAnimations();
        // The ball can still be travelling after the view goes idle, so frames go on until it
        // rests at its cell.
        UpdatesUntil(t, [&] { return ball->x == to.x && ball->y == to.y && ball->atRest; });
        EXPECT_EQ(ball->x, to.x);
        EXPECT_EQ(ball->y, to.y);
        EXPECT_FALSE(ball->moving);
    }
}

TEST(FieldVisualSprings, OffNoBallLeavesItsCell) {
    TestField t;
    // Springs stay off by default, so the check below runs on every frame of the burst and of the
    // fall that follows.
    t.Set({"2111112", "22222"});
    t.field.BurstFrom(1, 3);
    while (t.field.View().State() != ViewState::kIdle) {
        t.Frame();
        for (int cell = 0; cell < kCells; ++cell) {
            if (ABall* ball = t.view->Sprite(cell)) {
                ASSERT_EQ(ball->x, t.field.CellPosition(cell).x);
                ASSERT_EQ(ball->y, t.field.CellPosition(cell).y);
            }
        }
    }
}

TEST(FieldVisualSprings, ABurstKicksAlongItsWayAndEveryBallComesBackExactly) {
    TestField t;
    t.game.settings.vibrationOn = true;
    t.game.settings.vibrationVolume = 8; // kicks of 4 to 6
    t.Set({"1112", "3333"});
    ABall* east = t.view->Sprite(3);
    // Cell 3 holds the 2 just east of the group; it is not part of the burst, and the kick should
    // move it.
    t.field.BurstFrom(0, 3); // bursts 0, 1, 2 from west to east
    UpdatesUntil(t, [&] { return t.burst.size() == 2; });
    // The first ball has no way yet; the second kicks its east neighbour,
    // the last ball of the group, twice as hard as one standing across.
    ABall* next = t.view->Sprite(2);
    // 8 to 12 is twice the 4 to 6 range of a single kick.
    EXPECT_GE(next->x - next->homeX, 8.0);
    EXPECT_LE(next->x - next->homeX, 12.0);
    // A kick along the row moves the ball only in x.
    EXPECT_EQ(next->y, next->homeY);
    UpdatesUntil(t, [&] { return t.burst.size() == 3; });
    EXPECT_GT(east->x, east->homeX);
    t.FinishAnimations();
    // After the view is idle, frames go on until every sprite rests; fewer than 2000 are allowed.
    const int calls = UpdatesUntil(t, [&] {
        for (int cell = 0; cell < kCells; ++cell) {
            const ABall* ball = t.view->Sprite(cell);
            if (ball && !ball->atRest) {
                return false;
            }
        }
        return true;
    });
    EXPECT_LT(calls, 2000);
    for (int cell = 0; cell < kCells; ++cell) {
        if (const ABall* ball = t.view->Sprite(cell)) {
            // Settling must end exactly at home, with no speed and no force left.
            EXPECT_EQ(ball->x, t.field.CellPosition(cell).x) << cell;
            EXPECT_EQ(ball->y, t.field.CellPosition(cell).y) << cell;
            EXPECT_EQ(ball->vx, 0.0);
            EXPECT_EQ(ball->forceX, 0.0);
        }
    }
}

TEST(FieldVisualSprings, TheSameStartPlaysTheSame) {
    // Each run seeds the generator before the harness makes anything, so both runs draw the same
    // numbers.
    auto play = [] {
        GameSrand(99);
        TestField t;
        t.game.settings.vibrationOn = true;
        t.field.NewBoard(false);
        t.FinishAnimations();
        t.field.BurstFrom(CellAt(8, 8), 3);
        t.FinishAnimations();
        t.Frames(40);
        std::vector<double> places;
        for (int cell = 0; cell < kCells; ++cell) {
            if (const ABall* ball = t.view->Sprite(cell)) {
                places.push_back(ball->x);
                places.push_back(ball->y);
            }
        }
        // The next random number is compared too, so both runs must have drawn the same count from
        // the generator.
        places.push_back(GameRand());
        return places;
    };
    EXPECT_EQ(play(), play());
}

TEST(FieldVisualFlight, StepsPerUpdateFollowSpeedModeAndCap) {
    struct Case {
        const char* name;
        int fastSpeed, mode;
        bool watching;
        int elapsedMs;
        int speedIndex; // the flight's speed
        int steps;
    };
    const Case cases[] = {
        {"one step per 10 ms", 0, 0, false, 10, 0, 1},
        {"speed 8", 8, 0, false, 30, 8, 3},
        {"Arcade plays at speed 4", 8, 1, false, 10, 4, 1},
        {"a watched Arcade game does not", 8, 1, true, 10, 8, 1},
        {"a slow frame runs 25 steps", 2, 0, false, 1000, 2, 25},
        {"5 while watching", 2, 0, true, 1000, 2, 5},
    };
    for (const Case& c : cases) {
        TestField t;
        t.game.settings.fastSpeed = c.fastSpeed;
        t.game.settings.gameMode = c.mode;
        t.game.settings.watching = c.watching;
        // The shot is put on the host by hand and given one point straight up, so the distance it
        // moves is simply steps times speed.
        ABall* shot = t.host.AddSprite(std::make_unique<ABall>(PlainBallPicture(1), 1));
        shot->x = kLauncherX, shot->y = kLauncherY;
        shot->path.push_back({kLauncherX, 0, 0, 10});
        t.game.launcherBall = shot;
        t.game.flying = true;
        // Only the field's update runs; the host is not ticked, so any movement comes from the
        // field flying the shot.
        t.field.Update(c.elapsedMs);
        // For example, speed 8 for 30 ms gives 3 steps, and 1000 ms is held at 25 steps, or at 5
        // while watching.
        EXPECT_NEAR(kLauncherY - shot->y, c.steps * ShotSpeed(c.speedIndex), 1e-9) << c.name;
    }
}

TEST(FieldVisualFlight, TheShotLandsExactlyAndIsTakenIntoItsCell) {
    TestField t;
    t.Set({"3"});
    ABall* shot = t.host.AddSprite(std::make_unique<ABall>(PlainBallPicture(3), 3));
    shot->x = kLauncherX, shot->y = kLauncherY;
    t.field.PlanShot(30, 60, kLauncherX + 16, 543, 0, shot->path);
    shot->path.push_back(shot->path.back());
    t.game.launcherBall = shot;
    t.game.flying = true;
    // The shot reports its arrival to the host when it lands in the target cell.
    UpdatesUntil(t, [&] { return !t.host.arrived.empty(); });
    // Cleared so later updates do not try to fly a shot that has landed.
    t.game.flying = false;
    ASSERT_EQ(t.host.arrived, (std::vector<OClip*>{shot}));
    const CellPoint cell = t.field.CellPosition(t.field.targetCell);
    EXPECT_EQ(shot->x, cell.x);
    EXPECT_EQ(shot->y, cell.y);
    EXPECT_EQ(shot->state, ABall::kResting);
    EXPECT_EQ(shot->motion, ABall::kSprings);
    // Attaching hands the landed sprite to the view's cell and shows its full frame.
    t.field.Attach(t.field.targetCell, 3, shot);
    EXPECT_EQ(t.view->Sprite(t.field.targetCell), shot);
    EXPECT_EQ(shot->currentFrame, ABall::kFullFrame);
}

TEST(FieldVisualBall, PulseVanishAndGrowingInFlight) {
    ABall ball(PlainBallPicture(0), 0);
    ball.ShowFrame(ABall::kFullFrame);
    ball.stopped = true;
    ball.motion = ABall::kPulseDown;
    std::vector<int> frames;
    // Every 30 ms step moves the frame down one from 14 to 5 and back to 14, where the motion goes
    // still.
    for (int i = 0; i < 40 && ball.motion != ABall::kStill; ++i) {
        ball.Animate(30);
        if (frames.empty() || frames.back() != ball.currentFrame) {
            frames.push_back(ball.currentFrame);
        }
    }
    EXPECT_EQ(frames, (std::vector<int>{14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 6, 7, 8, 9, 10, 11, 12,
                                        13, 14}));

    ball.vanish = true;
    ball.Animate(40); // not 50 ms yet
    EXPECT_EQ(ball.currentFrame, 14);
    // Vanishing ends with the ball hidden and its frame back at 0.
    for (int i = 0; i < 20 && ball.vanish; ++i) {
        ball.Animate(10);
    }
    EXPECT_FALSE(ball.visible);
    EXPECT_EQ(ball.currentFrame, 0);

    ABall flying(PlainBallPicture(0), 0);
    flying.state = ABall::kGrowingInFlight;
    // The path point lies 50 from the origin, half of the 100 reference length, so frame 7 is half
    // of frame 14.
    flying.referenceLength = 100;
    flying.path.push_back({0, 50, 0, 5});
    flying.Animate(1);
    EXPECT_EQ(flying.currentFrame, 7); // half way
}

TEST(FieldVisualView, SkinsPauseAndStop) {
    TestField t;
    t.game.settings.vibrationOn = true;
    t.Set({"12"});
    ABall* ball = t.view->Sprite(1);
    ball->x += 3;
    ball->ShowFrame(9);
    // As the test expects, true hides the sprites and false shows them again.
    t.view->SetSpritesVisible(true);
    EXPECT_FALSE(ball->visible);
    t.view->SetSpritesVisible(false);
    EXPECT_TRUE(ball->visible);

    // A new picture changes only the sheet; the frame, the offset from home and the colour of 2
    // set for this cell stay as they were.
    ball->TakePicture(PlainBallPicture(5));
    EXPECT_EQ(ball->Layer(0)->Sheet(), PlainBallPicture(5).Frames()[9]->Sheet());
    EXPECT_EQ(ball->currentFrame, 9);
    EXPECT_EQ(ball->x, ball->homeX + 3);
    EXPECT_EQ(ball->colour, 2);

    // Stopping sets the ball back at its home position.
    t.view->StopSprites();
    EXPECT_EQ(ball->x, ball->homeX);
    t.view->RefreshSkins(); // this game has no pictures: plain balls again
    EXPECT_EQ(ball->Layer(0)->Sheet(), PlainBallPicture(2).Frames()[9]->Sheet());
}

} // namespace
} // namespace pelloria
