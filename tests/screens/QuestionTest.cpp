/*
 * Tests the question dialogs drawn in large falling letters: a line laid out by AddLargeText, the
 * asking window that reports one answer to its asker, the exit question, and the clear question
 * that deletes score rows. Each test uses the DialogTest fixture's screen_, harness_, Show,
 * ClickOn and Active. Spelled reads the shown letters back as text, so a window's words can be
 * compared as a string.
 */
#include "DialogFixture.h"
#include "field/ABallStr.h"
#include "packnames/AssetNames.h"
#include "persist/ProfileStore.h"
#include "screens/AWndClear.h"
#include "screens/AWndExit.h"
#include "screens/AWndRest.h"
#include "screens/LargeText.h"

namespace pelloria {
namespace {

using testing::DialogTest;
namespace names = assetnames;

// The pictures a line of large letters shows, "." for a hidden blank.
std::string Spelled(const std::vector<OClip*>& letters) {
    // Maps each clip's frame to a character: frames below kFontFirstLetter are digits, so frame 2
    // gives '2'; frames up to kFontDash are letters, so kFontFirstLetter + 6 gives 'G'. A hidden
    // clip reads '.' whatever its frame.
    std::string text;
    for (const OClip* letter : letters) {
        const int picture = letter->currentFrame;
        if (!letter->visible) {
            text += '.';
        } else if (picture < names::kFontFirstLetter) {
            text += static_cast<char>('0' + picture);
        } else if (picture < names::kFontDash) {
            text += static_cast<char>('A' + picture - names::kFontFirstLetter);
        } else {
            // Exactly kFontDash reads '-'; any later frame reads '?'.
            text += picture == names::kFontDash ? '-' : '?';
        }
    }
    return text;
}

// Keeps every answer in order with its question, so a test can check that one click gave exactly
// one answer.
class Asker : public AQuestionAsker {
public:
    void OnAnswer(AWndRest& window, int question, int answer) override {
        answers.push_back({question, answer});
        activeAtAnswer = window.Picture() == nullptr; // closed before the answer
    }
    std::vector<std::pair<int, int>> answers;
    bool activeAtAnswer = false;
};

TEST_F(DialogTest, LargeLettersFallIntoPlaceAndBounceOnce) {
    OClip letters;
    ASSERT_TRUE(letters.Load(names::FileName(names::kGeneralFile, names::kLargeLetters)));
    // "Go 2-?" gives six clips: the lower-case o shows as O, and the blank is a hidden clip, which
    // is why Spelled reads "GO.2-?".
    const std::vector<OClip*> line = AddLargeText(screen_, letters, "Go 2-?", 100, 200);
    ASSERT_EQ(line.size(), 6u);
    int bounces = 0;
    for (OClip* letter : line) {
        static_cast<ABallStr&>(*letter).playSound = [&bounces](int sound) {
            EXPECT_EQ(sound, names::kSoundDigitBounce);
            ++bounces;
        };
    }
    EXPECT_EQ(Spelled(line), "GO.2-?");
    EXPECT_EQ(line[1]->x, 100 + largetext::kSpacing);
    // The sixth clip, '?', sits five spacings along, then moves left by kQuestionShift.
    EXPECT_EQ(line[5]->x, 100 + 5 * largetext::kSpacing - largetext::kQuestionShift);
    for (const OClip* letter : line) {
        EXPECT_EQ(letter->y, 200 - largetext::kDropHeight); // all start above their place
    }
    harness_.Frames(200); // two seconds
    for (const OClip* letter : line) {
        const auto& fallen = static_cast<const ABallStr&>(*letter);
        EXPECT_EQ(fallen.state, ABallStr::kResting);
        EXPECT_EQ(fallen.y, 200);
        EXPECT_GE(fallen.bounces, 1);
        // After falling, each letter rests on y 200 having bounced at least once and at most
        // kMostBounces + 1 times.
        EXPECT_LE(fallen.bounces, ABallStr::kMostBounces + 1);
    }
    // The hidden blank bounces too, so six letters give six sounds, not five.
    EXPECT_EQ(bounces, 6); // the first bounce of each letter ticks

    // x = -1 centres the line, y = -1 puts it a third down the free height.
    const std::vector<OClip*> centred = AddLargeText(screen_, letters, "AB", -1, -1);
    // With an 800-wide screen, two letters start at (800 - 2 * kSpacing) / 2.
    EXPECT_EQ(centred[0]->x, (800 - 2 * largetext::kSpacing) / 2);
    harness_.Frames(200);
    EXPECT_EQ(centred[0]->y, (600 - letters.height) / 3);
}

TEST_F(DialogTest, TheNewGameQuestionAnswersItsAskerOnce) {
    AWndRest question(&harness_.window);
    ASSERT_EQ(question.MissingFile(), "");
    Asker asker;
    question.Ask(&asker, AWndRest::kDeletePlayer, "DELETE", "PLAYER ?");
    EXPECT_EQ(Active(), &question);
    EXPECT_EQ(Spelled(question.Letters()), "DELETEPLAYER.?");
    ClickOn(question, question.NoButton());
    ASSERT_EQ(asker.answers.size(), 1u);
    EXPECT_EQ(asker.answers[0], std::make_pair(int(AWndRest::kDeletePlayer), int(AWndRest::kNo)));
    EXPECT_TRUE(asker.activeAtAnswer);
    EXPECT_EQ(Active(), &screen_);
    // Answering resets the window to the new-game question and drops its letters.
    EXPECT_EQ(question.Question(), AWndRest::kNewGame);
    EXPECT_TRUE(question.Letters().empty());

    // The asker's lines served once: the next asking shows the default.
    question.SetQuestion(&asker, AWndRest::kNewGame);
    Show(question);
    EXPECT_EQ(Spelled(question.Letters()), "START.NEWGAME.?");
    WriteScreen("question-new-game");
    ClickOn(question, question.YesButton());
    EXPECT_EQ(asker.answers.back(), std::make_pair(int(AWndRest::kNewGame), int(AWndRest::kYes)));

    // Escape is no, and a burst still under way does not act later.
    Show(question);
    const OClipButton* yes = question.YesButton();
    ClickOn(question, yes, 1);
    question.OnKeyDown(0x1B, 0);
    // Answers so far are no, yes, and no from Escape; three means the unfinished Yes click added
    // none of its own.
    EXPECT_EQ(asker.answers.size(), 3u);
    EXPECT_TRUE(yes->visible);
    Show(question);
    harness_.Frames(60);
    // Sixty more frames still add no fourth answer, and the question stays open.
    EXPECT_EQ(asker.answers.size(), 3u);
    EXPECT_EQ(Active(), &question);
}

TEST_F(DialogTest, TheExitQuestionEndsTheProgramOnlyOnYes) {
    AWndExit exit(&harness_.window);
    int quits = 0;
    exit.quit = [&] { ++quits; };
    Show(exit);
    EXPECT_EQ(Spelled(exit.Letters()), "QUIT.THEGAME.?");
    WriteScreen("question-exit");
    ClickOn(exit, exit.NoButton());
    EXPECT_EQ(quits, 0);
    EXPECT_EQ(Active(), &screen_);
    Show(exit);
    ClickOn(exit, exit.YesButton());
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(Active(), &screen_);
}

TEST_F(DialogTest, ClearingDeletesTheCategoryForEverybodyOrOnlyMe) {
    const std::string me = "ANNA";
    // Each row is date, tab, the player's name padded with blanks to 100 characters and then the
    // typed name, tab, category, tab, score.
    auto padded = [](std::string name) {
        name.resize(100, ' ');
        return name;
    };
    ProfileStore store(output_ / "clear-store");
    store.current.name = me;
    store.options.level = 1, store.options.gameType = 2; // category 13
    const std::vector<std::string> rows = {
        "1-1-124\t" + padded(me) + "Anna\t13\t500", "1-1-124\t" + padded("BOB") + "Bob\t13\t400",
        "1-1-124\t" + padded(me) + "Anna\t12\t300", "1-1-124\t" + padded("BOB") + "Bob\t1\t200"};
    auto fill = [&] {
        store.scores.Clear();
        for (const std::string& row : rows) {
            ASSERT_TRUE(store.scores.AddScoreLine(row));
        }
    };
    auto remaining = [&] {
        std::vector<int> scores;
        for (const auto& [score, row] : store.scores.GetRows()) {
            scores.push_back(score);
        }
        return scores;
    };

    // The top-10 window stands in as the window under, and opens again.
    OKillWindowButton top10(&harness_.window, 100, 40, 580, 520);
    top10.Open(&harness_.ActiveWindow());
    AWndClear clear(&harness_.window, store);
    fill();
    clear.SetScope(true);
    Show(clear);
    EXPECT_EQ(Spelled(clear.Letters()), "DELETE.ALL.RECORDS.?");
    WriteScreen("question-clear");
    ClickOn(clear, clear.NoButton());
    // No keeps all four rows, listed by ascending score.
    EXPECT_EQ(remaining(), (std::vector<int>{200, 300, 400, 500}));
    EXPECT_EQ(Active(), &top10);

    Show(clear);
    ClickOn(clear, clear.YesButton());
    // With scope true, Yes removes only ANNA's category-13 row (500); BOB's 400 and ANNA's
    // category-12 300 stay.
    EXPECT_EQ(remaining(), (std::vector<int>{200, 300, 400}));
    EXPECT_EQ(Active(), &top10); // closed and opened again
    EXPECT_NE(top10.Picture(), nullptr);
    // The top-10 window reopened with the screen still beneath it.
    EXPECT_EQ(top10.WindowUnder(), &screen_);

    fill();
    int shown = 0;
    clear.onCleared = [&] { ++shown; };
    clear.SetScope(false);
    Show(clear);
    ClickOn(clear, clear.YesButton());
    // With scope false, both category-13 rows (500 and 400) go, the other categories stay, and
    // onCleared runs once.
    EXPECT_EQ(remaining(), (std::vector<int>{200, 300}));
    EXPECT_EQ(shown, 1);
}

} // namespace
} // namespace pelloria
