/*
 * Tests for the saved-game record: WriteSavedGameState stores a SavedGameState under a named
 * section of a ConfigTree, and ReadSavedGameState reads it back for a skill level. The reader
 * returns an outcome (restore, start afresh or score only) together with the state. Each test
 * writes the one known game from GameInProgress, then alters, drops or overwrites keys, and checks
 * the outcome and the clamped values. The key names are checked against the serialized text, so
 * renaming a field changes the stored format.
 */
#include "game/SavedGameState.h"

#include "persist/ConfigTree.h"

#include <gtest/gtest.h>

#include <functional>

namespace pelloria {
namespace {

// The tree without one of its keys.
ConfigTree Without(const ConfigTree& tree, std::string_view key) {
    // The copy goes through text: each kept entry becomes a "key=value" line, and Parse reads it
    // back as a flat dotted key.
    std::string text;
    for (const auto& [entry, stored] : tree.Entries()) {
        if (entry != key) {
            text += entry + "=" + stored + "\n";
        }
    }
    ConfigTree trimmed;
    trimmed.Parse(text);
    return trimmed;
}

// A Strategy game on "Expert" with one colour removed, as the game saves it.
SavedGameState GameInProgress() {
    SavedGameState state;
    state.maxLeft = 3;
    state.left = 2;
    state.score = 4530;
    state.oldBonus = 0;
    state.colourCount = 5;
    state.levelNumber = 0;
    // Five slots, with colour 2 absent and 5 in its place; the launcher and waiting slots below
    // index into this list.
    state.colourIds = {0, 1, 5, 3, 4};
    state.launcherSlot = 2;
    state.waitingSlot = 4;
    // 272 cells, -1 where empty; the first 40 cycle through colours 0 to 4.
    state.field.assign(272, -1);
    for (int cell = 0; cell < 40; ++cell) {
        state.field[cell] = cell % 5;
    }
    state.recordLength = 420;
    state.recordChecksum = 0xDEADBEEFu; // every bit of it, the sign bit too
    state.recordPartial = true;
    return state;
}

TEST(SavedGameStateTest, GameStateComesBackAsWritten) {
    ConfigTree tree;
    WriteSavedGameState(tree, "GameSniper", GameInProgress());
    // An intact record restores exactly what was written, whatever skill level is passed.
    const SavedGameRead read = ReadSavedGameState(tree, "GameSniper", 2);
    EXPECT_EQ(read.outcome, SavedGameOutcome::kRestore);
    EXPECT_EQ(read.state, GameInProgress());

    // One tab-indented line per key; arrays are bracketed lists separated by spaces, and Field is
    // checked only for its first six cells.
    const std::string text = tree.Serialize();
    for (const char* line :
         {"\tMaxLeft=3\n", "\tLeft=2\n", "\tScore=4530\n", "\tOldBonus=0\n", "\tColorLeft=5\n",
          "\tBlackBallLevelNumber=0\n", "\tColorsLeft=[0 1 5 3 4]\n", "\tGameBall=2\n",
          "\tWaitBall=4\n", "\tField=[0 1 2 3 4 0 "}) {
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }
    EXPECT_EQ(text.rfind("GameSniper = {\n", 0), 0u) << text;
}

TEST(SavedGameStateTest, BallsAreWrittenOnlyWhenInPlace) {
    ConfigTree tree;
    tree.SetInt("GameOrig.GameBall", 3);
    tree.SetInt("GameOrig.WaitBall", 3);
    SavedGameState state = GameInProgress();
    state.launcherSlot = 1;
    state.waitingSlot.reset();
    // An empty waitingSlot leaves WaitBall alone, so the 3 set before survives while GameBall
    // becomes 1.
    WriteSavedGameState(tree, "GameOrig", state);
    EXPECT_EQ(tree.GetInt("GameOrig.GameBall", -1), 1);
    EXPECT_EQ(tree.GetInt("GameOrig.WaitBall", -1), 3) << "a key not written keeps its value";
    state.launcherSlot.reset();
    state.waitingSlot = 2;
    // An empty field is not written either, so the 272 cells of the first write stay.
    state.field.clear(); // the field writes its own key
    WriteSavedGameState(tree, "GameOrig", state);
    EXPECT_EQ(tree.GetInt("GameOrig.GameBall", -1), 1);
    EXPECT_EQ(tree.GetInt("GameOrig.WaitBall", -1), 3);
    EXPECT_EQ(tree.GetIntArray("GameOrig.Field").size(), 272u);

    // Saved before the turn's balls were loaded: the older balls are not
    // taken for this state's.
    state = GameInProgress();
    // kNoLauncherBall is written as a value of its own, and reading it back gives no waiting ball
    // even though WaitBall still holds 3.
    state.launcherSlot = kNoLauncherBall;
    state.waitingSlot.reset();
    WriteSavedGameState(tree, "GameOrig", state);
    const SavedGameRead read = ReadSavedGameState(tree, "GameOrig", 1);
    ASSERT_EQ(read.outcome, SavedGameOutcome::kRestore);
    EXPECT_EQ(read.state.launcherSlot, kNoLauncherBall);
    EXPECT_EQ(read.state.waitingSlot, std::nullopt);
}

TEST(SavedGameStateTest, DamagedValuesAreHeldInRange) {
    struct Case {
        const char* what;
        std::function<void(ConfigTree&)> damage;
        std::function<int(const SavedGameState&)> field;
        int expected;
    };
    auto setInt = [](const char* key, int value) {
        return [=](ConfigTree& tree) { tree.SetInt(key, value); };
    };
    // Writes the value as raw text, so a number past the int range, such as 5000000000, can be
    // stored; Without first drops the old line so the new one is the only one.
    auto setText = [](const char* key, const char* text) {
        return [=](ConfigTree& tree) {
            ConfigTree rest = Without(tree, key);
            tree.Parse(rest.Serialize() + key + "=" + text + "\n");
        };
    };
    auto left = [](const SavedGameState& s) { return s.left; };
    auto maxLeft = [](const SavedGameState& s) { return s.maxLeft; };
    auto score = [](const SavedGameState& s) { return s.score; };
    auto bonus = [](const SavedGameState& s) { return s.oldBonus; };
    auto levelNumber = [](const SavedGameState& s) { return s.levelNumber; };
    auto colours = [](const SavedGameState& s) { return s.colourCount; };
    auto launcher = [](const SavedGameState& s) { return *s.launcherSlot; };
    auto waiting = [](const SavedGameState& s) { return *s.waitingSlot; };
    const Case cases[] = {
        {"negative Left", setInt("GameOrig.Left", -5), left, 1},
        {"Left past MaxLeft", setInt("GameOrig.Left", 2147483647), left, 3},
        {"Left absent", [](ConfigTree& t) { t = Without(t, "GameOrig.Left"); }, left, 1},
        {"negative MaxLeft", setInt("GameOrig.MaxLeft", -3), maxLeft, 1},
        {"huge MaxLeft", setInt("GameOrig.MaxLeft", 1000000000), maxLeft, 8},
        {"negative score", setInt("GameOrig.Score", -10), score, 0},
        {"score past nine digits", setText("GameOrig.Score", "5000000000"), score, 999999999},
        {"huge old bonus", setInt("GameOrig.OldBonus", 2000000000), bonus, 999999999},
        {"negative level number", setInt("GameOrig.BlackBallLevelNumber", -2), levelNumber, 0},
        {"huge level number", setInt("GameOrig.BlackBallLevelNumber", 2147483647), levelNumber,
         kMaxLevelNumber},
        {"no colours", setInt("GameOrig.ColorLeft", 0), colours, 6},
        {"nine colours", setInt("GameOrig.ColorLeft", 9), colours, 6},
        {"launcher slot out of play", setInt("GameOrig.GameBall", 5), launcher, 0},
        {"negative waiting slot", setInt("GameOrig.WaitBall", -1), waiting, 0},
    };
    // Each case starts from an intact record, so only the damaged key differs, and it must still
    // restore with clamped values. Left is clamped to 1..MaxLeft, MaxLeft to 1..8, and score and
    // bonus to 0..999999999. A slot outside the five ids becomes 0, and a colour count of 0 or 9
    // becomes 6.
    for (const Case& c : cases) {
        ConfigTree tree;
        WriteSavedGameState(tree, "GameOrig", GameInProgress());
        c.damage(tree);
        const SavedGameRead read = ReadSavedGameState(tree, "GameOrig", 2);
        EXPECT_EQ(read.outcome, SavedGameOutcome::kRestore) << c.what;
        EXPECT_EQ(c.field(read.state), c.expected) << c.what;
    }
}

TEST(SavedGameStateTest, StateThatDoesNotFitStartsAfresh) {
    struct Case {
        const char* what;
        std::vector<std::int32_t> colourIds;
        std::vector<std::int32_t> field;
    };
    // Each case must start afresh: more than seven colour slots, an id outside 0..6, a field not
    // exactly 272 long, a cell outside -1..6, or no Field key.
    const std::vector<std::int32_t> board(272, 2);
    auto with = [&](int cell, int value) {
        std::vector<std::int32_t> changed = board;
        changed[cell] = value;
        return changed;
    };
    const Case cases[] = {
        {"eight colour slots", {0, 1, 2, 3, 4, 5, 6, 0}, board},
        {"colour id 7", {0, 1, 7}, board},
        {"negative colour id", {-1}, board},
        {"short board", {0, 1, 2}, std::vector<std::int32_t>(271, 2)},
        {"long board", {0, 1, 2}, std::vector<std::int32_t>(273, 2)},
        {"cell value 7", {0, 1, 2}, with(100, 7)},
        {"cell value -2", {0, 1, 2}, with(271, -2)},
        {"no board", {0, 1, 2}, {}},
    };
    for (const Case& c : cases) {
        ConfigTree tree;
        WriteSavedGameState(tree, "GameTime", GameInProgress());
        // Only the ids and the field are replaced; the rest of the record stays valid, so these
        // keys alone decide the outcome.
        tree.SetIntArray("GameTime.ColorsLeft", c.colourIds);
        if (c.field.empty()) {
            tree = Without(tree, "GameTime.Field");
        } else {
            tree.SetIntArray("GameTime.Field", c.field);
        }
        EXPECT_EQ(ReadSavedGameState(tree, "GameTime", 0).outcome, SavedGameOutcome::kStartAfresh)
            << c.what;
    }
    // Black balls and every colour slot are boards the game writes.
    ConfigTree tree;
    WriteSavedGameState(tree, "GameOrig", GameInProgress());
    // The upper bounds still restore: seven slots holding ids 0 to 6, and a cell of 6.
    tree.SetIntArray("GameOrig.ColorsLeft", {0, 1, 2, 3, 4, 5, 6});
    tree.SetIntArray("GameOrig.Field", with(0, 6));
    EXPECT_EQ(ReadSavedGameState(tree, "GameOrig", 3).outcome, SavedGameOutcome::kRestore);
}

TEST(SavedGameStateTest, OlderSaveWithoutLevelNumberKeepsTheScore) {
    ConfigTree tree;
    tree.Parse("GameOrig = {\n\tScore=1200\n\tOldBonus=30\n\tMaxLeft=4\n\tLeft=4\n}\n");
    const SavedGameRead read = ReadSavedGameState(tree, "GameOrig", 1);
    // A section with no BlackBallLevelNumber keeps score, old bonus and Left but not the board.
    EXPECT_EQ(read.outcome, SavedGameOutcome::kScoreOnly);
    EXPECT_EQ(read.state.score, 1200);
    EXPECT_EQ(read.state.oldBonus, 30);
    EXPECT_EQ(read.state.left, 4);
    // A section missing from the tree entirely also gives kScoreOnly.
    EXPECT_EQ(ReadSavedGameState(tree, "GameTime", 1).outcome, SavedGameOutcome::kScoreOnly)
        << "another mode's record has no level number either";
}

TEST(SavedGameStateTest, ColourCountDefaultsBySkillLevel) {
    const int expected[] = {6, 6, 4, 2};
    for (int level = 0; level < 4; ++level) {
        ConfigTree tree;
        WriteSavedGameState(tree, "GameOrig", GameInProgress());
        // With ColorLeft removed, the count falls back by skill level: 6 for levels 0 and 1, 4 for
        // level 2 and 2 for level 3. An out-of-range count at level 2 became 6 instead.
        ConfigTree withoutCount = Without(tree, "GameOrig.ColorLeft");
        EXPECT_EQ(ReadSavedGameState(withoutCount, "GameOrig", level).state.colourCount,
                  expected[level])
            << level;
    }
}

} // namespace
} // namespace pelloria
