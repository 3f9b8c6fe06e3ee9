/*
 * Checks VersusReferee, the rules for matches of two to five players, against RoomiestOpponent,
 * the offline VersusMatch and the match record functions. Aimers gives each side a novice computer
 * player seeded from the match seed and its side, which aims on the board the referee shows.
 * Played drives a match turn by turn, letting sides take in arriving balls or leave, and writes
 * every step into a MatchRecord. The last test writes that record, reads it back, replays it and
 * changes it.
 */
#include "game/VersusMatch.h"
#include "game/VersusReferee.h"
#include "main/ComputerAim.h"
#include "online/MatchRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

// Matches of more than two on the rules: whom the balls a player sends go to,
// who is out, the places at the end, and the server's record of such a match.

namespace pelloria::online {
namespace {

TEST(ManyPlayers, SentBallsGoToTheOpponentInPlayWithTheFewestBallsOnItsBoard) {
    const struct {
        const char* what;
        std::vector<int> balls;
        std::vector<bool> inPlay;
        int shooter;
        int to;
    } cases[] = {
        {"the emptiest board", {50, 30, 40}, {true, true, true}, 0, 1},
        {"a tie to the lowest seat", {50, 30, 30, 30}, {true, true, true, true}, 0, 1},
        {"never the shooter, however empty",
         {10, 30, 20, 5, 5},
         {true, true, true, true, true},
         3,
         4},
        {"never one who is out", {10, 30, 20, 5, 5}, {true, true, true, true, false}, 3, 0},
        {"of two, the other however full", {80, 90}, {true, true}, 0, 1},
        {"nobody left to send to", {1, 2, 3}, {true, false, false}, 0, -1},
    };
    for (const auto& each : cases) {
        // In each case the shooter's ball goes to the emptiest board other than its own among
        // those in play, lowest seat first on a tie, or -1 when nobody else is in play: with {10,
        // 30, 20, 5, 5}, shooter 3 and side 4 out, sides 0, 1 and 2 hold 10, 30 and 20, so the
        // answer is 0.
        EXPECT_EQ(RoomiestOpponent(each.balls, each.inPlay, each.shooter), each.to) << each.what;
    }
}

int BallsOn(const VersusSideState& state) {
    // Counts the cells holding a ball; a negative value marks an empty cell.
    return static_cast<int>(
        std::count_if(state.cells.begin(), state.cells.end(), [](int cell) { return cell >= 0; }));
}

// A computer player for each side, aiming on the board as the referee shows it.
class Aimers {
public:
    Aimers(std::uint32_t seed, int players) : seed_(seed) {
        for (int side = 0; side < players; ++side) {
            // Each side's computer player gets its own seed, made from the match seed and the
            // side.
            players_.emplace_back(Contestant::kNovice, ComputerSeed(seed, side));
        }
    }
    CellPoint Aim(const VersusReferee& match, int side) {
        // When ComputerAim gives no aim, the fixed point (288, 300) is shot instead, so a side
        // always has an aim.
        return ComputerAim(players_[side], match.State(side), seed_).value_or(CellPoint{288, 300});
    }

private:
    std::uint32_t seed_;
    std::vector<ComputerPlayer> players_;
};

// `players` shoot in turn (arriving balls now and then) until the match is over; `leaving`
// sides leave at the turns given. Every step goes to the record.
MatchRecord Played(int players, std::vector<std::pair<int, int>> leaving = {}) {
    MatchRecord record;
    record.code = "MANY5";
    record.seed = 777;
    for (int side = 0; side < players; ++side) {
        record.players.push_back("P" + std::to_string(side + 1));
    }
    VersusReferee match(record.seed, players);
    Aimers aimers(record.seed, players);
    // 20000 turns bound the loop in case the match never ends; the EXPECT after it reports that
    // case.
    for (int turn = 0; !match.Over() && turn < 20000; ++turn) {
        // A leave happens at the start of its turn, before that turn's side plays, and is written
        // as a step marked as a leave.
        for (const auto& [at, side] : leaving) {
            if (at == turn) {
                match.Leave(side);
                record.steps.push_back({side, false, 0, 0, false, true});
            }
        }
        // Sides take turns in seat order, and a side that is out, or any side once the match is
        // over, skips its turn.
        const int side = turn % players;
        if (match.Over() || match.Ended(side)) {
            continue;
        }
        // On every seventh turn (0, 7, 14 and so on), a side with balls waiting takes one in
        // instead of shooting.
        if (turn % 7 == 0 && match.Pending(side) > 0) {
            match.Arrive(side);
            record.steps.push_back({side, true, 0, 0, false});
            continue;
        }
        const CellPoint aim = aimers.Aim(match, side);
        match.Shoot(side, aim.x, aim.y);
        record.steps.push_back({side, false, aim.x, aim.y, false});
    }
    EXPECT_TRUE(match.Over());
    record.end.winner = match.Winner();
    record.end.why = match.Why();
    record.end.shots.assign(record.players.size(), 0);
    record.end.sent.assign(record.players.size(), 0);
    for (int side = 0; side < players; ++side) {
        record.end.shots[side] = match.Shots(side);
        record.end.sent[side] = match.Sent(side);
    }
    // The table is built from the referee, so a replay of the record can be checked against it.
    record.end.table = ResultTable(match, record.players);
    return record;
}

TEST(ManyPlayers, EveryShotSendsToTheRoomiestAndTheLastInPlayWinsOrTheFirstToClear) {
    for (const int players : {3, 5}) {
        VersusReferee match(20261214, players);
        Aimers aimers(20261214, players);
        int sending = 0;
        for (int turn = 0; !match.Over() && turn < 20000; ++turn) {
            const int side = turn % players;
            if (match.Ended(side)) {
                continue;
            }
            // Boards and in-play flags are read before the shot changes them, and the referee's
            // target must match RoomiestOpponent on that earlier state.
            std::vector<int> balls;
            std::vector<bool> inPlay;
            for (int each = 0; each < players; ++each) {
                balls.push_back(BallsOn(match.State(each)));
                inPlay.push_back(!match.Ended(each));
            }
            const CellPoint aim = aimers.Aim(match, side);
            const RefereeShot shot = match.Shoot(side, aim.x, aim.y);
            if (shot.sent > 0) {
                ++sending;
                EXPECT_EQ(shot.to, RoomiestOpponent(balls, inPlay, side)) << "turn " << turn;
            }
        }
        ASSERT_TRUE(match.Over()) << players;
        EXPECT_GT(sending, 0) << players;
        const std::vector<int> places = match.Places();
        std::vector<int> sorted = places;
        std::sort(sorted.begin(), sorted.end());
        std::vector<int> oneToN(static_cast<std::size_t>(players));
        std::iota(oneToN.begin(), oneToN.end(), 1);
        // Each place from 1 to players appears once: sorted, the places for three players read {1,
        // 2, 3}.
        EXPECT_EQ(sorted, oneToN) << players;
        EXPECT_EQ(places[match.Winner()], 1) << players;
        const std::string why = match.Why();
        int inPlayAtTheEnd = 0;
        for (int side = 0; side < players; ++side) {
            inPlayAtTheEnd += !match.Ended(side);
        }
        // Buried boards leave one in play; a cleared board wins at once, whoever else still plays.
        EXPECT_TRUE(why == "cleared" ? match.Cleared(match.Winner()) : inPlayAtTheEnd == 1)
            << players << " " << why;
    }
}

// With two, the referee plays exactly the offline match's rules, so that records kept before
// there were more players replay as they did.
TEST(ManyPlayers, TwoPlayersPlayAsTheOfflineMatchDoes) {
    // Both games get the same seed, and only sides 0 and 1 play in turn.
    VersusReferee referee(99);
    VersusMatch offline(99);
    Aimers aimers(99, 2);
    int sent = 0;
    for (int turn = 0; !offline.Over() && turn < 20000; ++turn) {
        const int side = turn % 2;
        // Both take the aim computed from the referee's board, so any difference between them
        // shows in sent, in the winner or in the saved states.
        const CellPoint aim = aimers.Aim(referee, side);
        const RefereeShot shot = referee.Shoot(side, aim.x, aim.y);
        EXPECT_EQ(shot.sent, offline.Shoot(side, aim.x, aim.y).sent) << turn;
        sent += shot.sent;
    }
    EXPECT_GT(sent, 0);
    ASSERT_TRUE(offline.Over());
    EXPECT_EQ(referee.Winner(), offline.Winner());
    for (int side = 0; side < 2; ++side) {
        // At the end, each side's board in the referee must equal the offline side's saved state.
        EXPECT_EQ(referee.State(side), offline.Side(side).Save());
    }
}

TEST(ManyPlayers, APlayerWhoLeavesIsOutAndTheOthersGoOnToTheLastInPlay) {
    VersusReferee match(5, 3);
    Aimers aimers(5, 3);
    // Side 1 leaves before any shot: it is out, but two still play, so the match goes on.
    match.Leave(1);
    EXPECT_FALSE(match.Over());
    EXPECT_TRUE(match.Ended(1));
    // The one who left gets nothing, however empty its board stays.
    for (int turn = 0; turn < 20 && !match.Over(); ++turn) {
        // Only sides 0 and 2 shoot, and none of their sent balls may go to side 1, though its
        // board stays as it began.
        const int side = turn % 2 == 0 ? 0 : 2;
        const CellPoint aim = aimers.Aim(match, side);
        EXPECT_NE(match.Shoot(side, aim.x, aim.y).to, 1);
    }
    EXPECT_EQ(match.Shots(1), 0);
    ASSERT_FALSE(match.Over()) << "twenty shots ended the match: pick another seed";
    match.Leave(2);
    ASSERT_TRUE(match.Over());
    EXPECT_EQ(match.Winner(), 0);
    EXPECT_EQ(std::string(match.Why()), "left");
    // Side 1 left first and side 2 later, so by side the places are 1 for side 0, 3 for side 1 and
    // 2 for side 2.
    EXPECT_EQ(match.Places(), (std::vector<int>{1, 3, 2})) << "the last to go is placed higher";
}

TEST(ManyPlayers, TheRecordOfAMatchOfFiveReplaysToItsTableAndAChangedOneDoesNot) {
    // Five players, with side 3 leaving at turn 40.
    const MatchRecord played = Played(5, {{40, 3}});
    ASSERT_EQ(played.end.table.size(), 5u);
    const std::string text = WriteMatchRecord(played);
    const auto read = ReadMatchRecord(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->players, played.players);
    EXPECT_EQ(read->steps, played.steps);
    const ReplayedMatch replayed = ReplayMatchRecord(*read);
    EXPECT_EQ(replayed.refusal, "");
    EXPECT_EQ(replayed.end.table, played.end.table);
    // The line built from the replayed end must equal the one built from the played end, with -1
    // in the field that is 2 for the line of one player below.
    EXPECT_EQ(MatchLine({played.code, played.seed, -1, played.players, {}, 1}, replayed.end),
              MatchLine({played.code, played.seed, -1, played.players, {}, 1}, played.end));
    // Each player's line names it and its place, with the same table.
    const std::string line =
        MatchLine({played.code, played.seed, 2, played.players, {}, 1}, played.end);
    const int place =
        std::find_if(played.end.table.begin(), played.end.table.end(), [](const ResultRow& row) {
            return row.side == 2;
        })->place;
    // The line built for side 2 names it as P3 and gives its place from the table.
    EXPECT_NE(line.find(R"("player":"P3","place":)" + std::to_string(place)), std::string::npos)
        << line;

    const struct {
        const char* what;
        std::function<void(MatchRecord&)> change;
    } changes[] = {
        {"the leave gone",
         [](MatchRecord& r) {
             std::erase_if(r.steps, [](const MatchStep& step) { return step.left; });
         }},
        {"two places swapped",
         [](MatchRecord& r) { std::swap(r.end.table[1].place, r.end.table[2].place); }},
        {"a ball received more claimed", [](MatchRecord& r) { ++r.end.table[4].received; }},
    };
    // Each change alone makes the record disagree with its replay, so the replay must refuse it.
    for (const auto& [what, change] : changes) {
        MatchRecord changed = played;
        change(changed);
        EXPECT_NE(ReplayMatchRecord(changed).refusal, "") << what;
    }
    // A record says its players; a step for a side beyond them, or six players, is no record.
    const std::string beyond = R"({"left":5})";
    // The first text overwrites the start of the first leave step with a leave by side 5, beyond
    // the five players; the second puts a sixth name after P1, giving six players.
    const std::string texts[] = {
        std::string(text).replace(text.find(R"({"left":)"), beyond.size(), beyond),
        std::string(text).replace(text.find(R"("players":["P1")"), 15, R"("players":["P1","P6")"),
    };
    for (const std::string& each : texts) {
        EXPECT_FALSE(ReadMatchRecord(each)) << each.substr(0, 200);
    }
    // A match of two is written as before there were more.
    MatchRecord two = played;
    two.players.resize(2);
    // With two players the record is written as version 1.
    EXPECT_NE(WriteMatchRecord(two).find(R"("version":1)"), std::string::npos);
}

} // namespace
} // namespace pelloria::online
