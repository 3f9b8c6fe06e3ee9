/*
 * Drives a VersusReferee through a whole match with a fixed seed and a fixed pattern of arrivals
 * and shots, and records each step with the referee's final result. The tests then check three
 * things. The record must survive writing and reading. Replaying it must reach the same end.
 * Records or texts that were altered must be refused. Ends are compared through MatchLine with the
 * same header arguments on both sides, so only the end can differ.
 */
#include "online/MatchRecord.h"
#include "game/VersusReferee.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// The server's record of a match: it plays again to the end the server decided,
// and a record that was changed does not.

namespace pelloria::online {
namespace {

// A whole match on the rules as a server plays it: both sides shooting in turn, the balls
// sent to each coming down before its shot now and then.
MatchRecord PlayedMatch() {
    MatchRecord record;
    record.code = "ABCDE";
    record.seed = 20261214;
    record.players = {"ALICE", "BOB"};
    VersusReferee match(record.seed);
    // The cap of 2000 turns keeps the loop finite if the referee never ends the match, and the
    // EXPECT_TRUE after the loop checks that it did end.
    for (int turn = 0; !match.Over() && turn < 2000; ++turn) {
        // Sides alternate: even turns are side 0 and odd turns are side 1.
        const int side = turn % 2;
        // On every third turn, if balls wait for that side, they come down instead of a shot. That
        // step is recorded with arrive set and a zero aim.
        if (turn % 3 == 0 && match.Pending(side) > 0) {
            match.Arrive(side);
            record.steps.push_back({side, true, 0, 0, false});
            continue;
        }
        // The aim cycles through x 200..379 and y 100..299. For example, turn 4 gives x = 200 +
        // 148 = 348 and y = 100 + 212 % 200 = 112.
        const int x = 200 + (turn * 37) % 180;
        const int y = 100 + (turn * 53) % 200;
        match.Shoot(side, x, y);
        // The last field is set on every fifth turn, so the record holds both of its values.
        record.steps.push_back({side, false, x, y, turn % 5 == 0});
    }
    EXPECT_TRUE(match.Over());
    record.end.winner = match.Winner();
    // The end is "cleared" when the winner cleared their board, otherwise "buried".
    record.end.why = match.Cleared(record.end.winner) ? "cleared" : "buried";
    for (int side = 0; side < 2; ++side) {
        record.end.shots[side] = match.Shots(side);
        record.end.sent[side] = match.Sent(side);
    }
    return record;
}

TEST(MatchRecord, ReadBackItPlaysToTheEndTheServerDecided) {
    const MatchRecord played = PlayedMatch();
    const auto read = ReadMatchRecord(WriteMatchRecord(played));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->steps, played.steps);
    EXPECT_EQ(read->players, played.players);
    const ReplayedMatch replayed = ReplayMatchRecord(*read);
    EXPECT_EQ(replayed.refusal, "");
    // Both lines get the same code, seed and players, so they differ only if the replayed end
    // differs from the one the server decided.
    EXPECT_EQ(MatchLine({played.code, played.seed, 0, played.players, {}, 1}, replayed.end),
              MatchLine({played.code, played.seed, 0, played.players, {}, 1}, played.end));
}

TEST(MatchRecord, AChangedRecordIsRefused) {
    const MatchRecord played = PlayedMatch();
    const struct {
        const char* what;
        std::function<void(MatchRecord&)> change;
    } changes[] = {
        {"a step after the end",
         [](MatchRecord& r) {
             // A shot by side 0 after the match is over. The aggregate leaves the step's last
             // field value-initialised.
             r.steps.push_back({0, false, 290, 300});
         }},
        {"the last step gone", [](MatchRecord& r) { r.steps.pop_back(); }},
        {"the other winner", [](MatchRecord& r) { r.end.winner = 1 - r.end.winner; }},
        {"a shot more claimed", [](MatchRecord& r) { ++r.end.shots[0]; }},
        {"another seed", [](MatchRecord& r) { ++r.seed; }},
        {"left, though a board ended", [](MatchRecord& r) { r.end.why = "left"; }},
    };
    for (const auto& [what, change] : changes) {
        // Each change is applied to a fresh copy, so the changes never add up.
        MatchRecord changed = played;
        change(changed);
        EXPECT_NE(ReplayMatchRecord(changed).refusal, "") << what;
    }
    // A player who left is taken from the record, once the steps have not ended the match.
    MatchRecord left = played;
    // Half the steps are kept, and the record now claims a player left before the match ended.
    left.steps.resize(left.steps.size() / 2);
    left.end.why = "left";
    // A second referee with the same seed replays the kept steps, so the claimed shots and sent
    // counts are the ones ReplayMatchRecord will compute.
    VersusReferee partial(left.seed);
    for (const MatchStep& step : left.steps) {
        if (step.arrive) {
            partial.Arrive(step.side);
        } else {
            partial.Shoot(step.side, step.x, step.y);
        }
    }
    for (int side = 0; side < 2; ++side) {
        left.end.shots[side] = partial.Shots(side);
        left.end.sent[side] = partial.Sent(side);
    }
    EXPECT_EQ(ReplayMatchRecord(left).refusal, "");
}

TEST(MatchRecord, TextThatIsNoRecordIsNotRead) {
    const std::string record = WriteMatchRecord(PlayedMatch());
    // In order: empty text, an empty object, reversed braces, an array, and a header with no match
    // in it. The last two overwrite the first character of a value: 8 bytes starting at the 7-byte
    // key "shot": become "shot":7, and the 10 bytes from "winner": get a leading minus.
    const std::string texts[] = {
        "",
        "{}",
        "}{",
        "[1,2]",
        R"({"format":"pelloria-online-versus","version":2})",
        std::string(record).replace(record.find("\"shot\":"), 8, "\"shot\":7"),
        std::string(record).replace(record.find("\"winner\":"), 10, "\"winner\":-"),
    };
    for (const std::string& text : texts) {
        EXPECT_FALSE(ReadMatchRecord(text)) << text;
    }
}

} // namespace
} // namespace pelloria::online
