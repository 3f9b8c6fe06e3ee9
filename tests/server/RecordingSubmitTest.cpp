/*
 * Checks the server's handling of game recordings posted to /api/recordings: the server replays
 * each one and ranks what the rules make of it. Recordings come from the game's own code (played
 * games, daily seeds, puzzle solutions) and some are changed byte by byte to show which refusal
 * reason each change brings. Seeds issued by /api/seed and their tickets are checked both through
 * the server and directly on SeedTickets. Results are read back through the JSON table endpoints.
 * A last test gives one worker a 1 ms check budget to show a hostile recording cannot hold the
 * worker.
 */
#include "ServerFixture.h"

#include "game/DailyChallenge.h"
#include "game/ModelReplay.h"
#include "game/PlayedRecording.h"
#include "game/PuzzleProgress.h"
#include "server/SeedTickets.h"
#include "submission/ResultSubmission.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <ctime>

namespace pelloria::results {
namespace {

using pelloria::testing::PlayRecordedGame;
using Bytes = std::vector<std::uint8_t>;

// The category number the server answers with for these recordings, as the expectations below
// show.
constexpr int kStrategyEasyRide = 13;

// Posts the raw recording bytes as the body, with the player's name in the query string.
httplib::Result Send(RunningServer& server, const Bytes& bytes, const std::string& name = "ANNA") {
    return server.Client().Post("/api/recordings?name=" + name,
                                std::string(bytes.begin(), bytes.end()),
                                "application/octet-stream");
}

nlohmann::json Json(const httplib::Result& response) {
    return nlohmann::json::parse(response->body);
}

// The daily seed for a day under kStrategy, which the daily recordings below are played on.
GameSeed DailyOf(const DayDate& day) { return DailyGameSeed(day, kStrategy); }

// The server replays the recording and ranks what the rules make of it, in
// the list its seed belongs to: a daily seed in the day's table, a seed the
// game drew itself among the games played offline.
TEST(RecordingSubmission, AGenuineRecordingIsRankedWithTheScoreTheGameShowed) {
    RunningServer server;
    const DayDate today = UtcDay(std::time(nullptr));
    const auto daily = PlayRecordedGame(DailySeed(today, kStrategy), RecordingVersionFor(kStrategy),
                                        3000, DailyOf(today));
    const auto offline = PlayRecordedGame(4242);

    const auto ranked = Send(server, daily.bytes, "ANNA");
    ASSERT_TRUE(ranked);
    ASSERT_EQ(ranked->status, 200) << ranked->body;
    const auto answer = Json(ranked);
    EXPECT_EQ(answer["checked"], true);
    EXPECT_EQ(answer["score"], daily.shown);
    EXPECT_EQ(answer["category"], kStrategyEasyRide);
    // The server starts empty, so the one game sent is ranked first.
    EXPECT_EQ(answer["rank"], 1);
    EXPECT_EQ(answer["daily"], true);
    const std::string page = answer["page"];
    EXPECT_EQ(page, "/daily?day=" + DayText(today) + "&category=13");
    // The answer's page path, prefixed with "/api", gives the same table as JSON.
    const auto table = Json(server.Client().Get("/api" + page));
    ASSERT_EQ(table["rows"].size(), 1u);
    EXPECT_EQ(table["rows"][0]["name"], "ANNA");
    EXPECT_EQ(table["rows"][0]["value"], daily.shown);
    EXPECT_EQ(table["rows"][0]["checked"], true);

    const auto apart = Send(server, offline.bytes, "BO");
    ASSERT_EQ(apart->status, 200) << apart->body;
    EXPECT_EQ(Json(apart)["offline"], true);
    const auto top = Json(server.Client().Get("/api/top?category=13"));
    // A game on a seed the game drew itself is listed apart, under "offline", and never among the
    // ranked rows.
    EXPECT_TRUE(top["rows"].empty());
    ASSERT_EQ(top["offline"].size(), 1u);
    EXPECT_EQ(top["offline"][0]["name"], "BO");
    EXPECT_EQ(top["offline"][0]["value"], offline.shown);
    EXPECT_EQ(top["offline"][0]["checked"], true);
}

TEST(RecordingSubmission, ATamperedOrForeignRecordingIsRefusedWithItsReason) {
    RunningServer server;
    const auto game = PlayRecordedGame(31337);
    const std::size_t firstColour = kRecordingHeaderSize;
    Bytes colour = game.bytes;
    // Adding 1 modulo 4 keeps the byte within 0..3 yet always changes it, e.g. 3 becomes 0.
    colour[firstColour] = static_cast<std::uint8_t>((colour[firstColour] + 1) % 4);
    Bytes late = game.bytes;
    AppendClick(late, {kFieldLeft + 100, kFieldTop + 100});
    // Dropping the last click record leaves the game unfinished.
    Bytes cut(game.bytes.begin(), game.bytes.end() - static_cast<std::ptrdiff_t>(kClickRecordSize));
    Bytes mode = game.bytes;
    // The fifth byte is overwritten with another mode, so the recording claims a mode it was not
    // played in.
    mode[4] = kSniper;
    const DayDate old{2001, 1, 1};
    const Bytes oldDay = PlayRecordedGame(DailySeed(old, kStrategy), RecordingVersionFor(kStrategy),
                                          3000, DailyOf(old))
                             .bytes;
    const DayDate today = UtcDay(std::time(nullptr));
    // Played on seed 77 but labelled as today's daily game.
    const Bytes pickedDaily =
        PlayRecordedGame(77, RecordingVersionFor(kStrategy), 3000, DailyOf(today)).bytes;
    GameSeed practiceSeed = DailyOf(today);
    practiceSeed.origin = SeedOrigin::kDailyPractice;
    const Bytes practice = PlayRecordedGame(DailySeed(today, kStrategy),
                                            RecordingVersionFor(kStrategy), 3000, practiceSeed)
                               .bytes;
    // Labelled as server-issued with ticket 5, which this server never handed out.
    const Bytes issued =
        PlayRecordedGame(78, RecordingVersionFor(kStrategy), 3000, {0, SeedOrigin::kServer, 5})
            .bytes;
    const struct {
        const char* what;
        Bytes bytes;
        int status;
        std::string says; // empty: any reason
    } cases[] = {
        {"one colour changed", colour, 422, "its colours do not follow its seed"},
        {"a click after the end", late, 422, "records follow the end of the game"},
        {"cut short", cut, 422, "the game was not finished"},
        {"the claimed mode changed", mode, 422, ""},
        {"a daily game of a past day", oldDay, 422, "it is a daily game of another day"},
        {"a daily game on a seed of its own", pickedDaily, 422,
         "its seed is not the daily seed of its day"},
        {"a daily board played again", practice, 422, "it is a practice game of a daily board"},
        {"a seed the server never issued", issued, 422, "its seed was not issued by this server"},
        {"no game at all", Bytes(300, 0x41), 422, "it is not a recording of Pelloria"},
        {"too large", Bytes(pelloria::kMostCheckedBytes + 10, 0), 413,
         "it is too large for a game"},
    };
    for (const auto& c : cases) {
        const auto response = Send(server, c.bytes);
        ASSERT_TRUE(response) << c.what;
        EXPECT_EQ(response->status, c.status) << c.what << ": " << response->body;
        const auto answer = Json(response);
        ASSERT_TRUE(answer.contains("error")) << c.what;
        // An empty reason means any error text is accepted, as long as the status matches.
        if (!c.says.empty()) {
            EXPECT_EQ(answer["error"], c.says) << c.what;
        }
    }
    // "%01" decodes to a control character, which the name check refuses with 400 before any
    // replay.
    EXPECT_EQ(Send(server, game.bytes, "%01")->status, 400) << "a name the game cannot type";
    EXPECT_EQ(server.Client().Get("/api/recordings")->status, 405);
    // Neither a refused recording nor the bad name leaves a row behind.
    EXPECT_EQ(server.StoredRows(), 0);
}

// A seed the server issued ranks the one game played on it, within a day;
// a pair of seed and ticket the server did not make is refused.
TEST(RecordingSubmission, AGameOnAnIssuedSeedIsRankedOnceAndAForgedOneRefused) {
    RunningServer server;
    // Each call posts to /api/seed and turns the answer into a server-origin seed carrying its
    // ticket.
    const auto issue = [&] {
        const auto response = server.Client().Post("/api/seed", "", "application/octet-stream");
        EXPECT_EQ(response->status, 200) << response->body;
        const auto answer = Json(response);
        return GameSeed{answer["seed"].get<std::uint32_t>(), SeedOrigin::kServer,
                        answer["ticket"].get<std::int32_t>()};
    };
    const GameSeed seed = issue();
    const GameSeed other = issue();
    EXPECT_NE(seed.originValue, other.originValue);
    const auto game = PlayRecordedGame(seed.seed, RecordingVersionFor(kStrategy), 3000, seed);
    GameSeed forged = seed;
    // The ticket is genuine and still unused, but it belongs to the other seed, so the pair does
    // not match.
    forged.originValue = other.originValue; // a ticket of its own, with another's seed
    const auto swapped = PlayRecordedGame(seed.seed, RecordingVersionFor(kStrategy), 3000, forged);

    const auto ranked = Send(server, game.bytes, "ANNA");
    ASSERT_EQ(ranked->status, 200) << ranked->body;
    EXPECT_EQ(Json(ranked)["offline"], false);
    EXPECT_EQ(Json(ranked)["score"], game.shown);
    const auto top = Json(server.Client().Get("/api/top?category=13"));
    ASSERT_EQ(top["rows"].size(), 1u);
    EXPECT_EQ(top["rows"][0]["name"], "ANNA");

    // The same game sent again finds its ticket already taken.
    const auto again = Send(server, game.bytes, "BO");
    EXPECT_EQ(again->status, 422);
    EXPECT_EQ(Json(again)["error"], "its seed was used already or is no longer known here");
    const auto refused = Send(server, swapped.bytes, "BO");
    EXPECT_EQ(refused->status, 422);
    EXPECT_EQ(Json(refused)["error"], "its seed was not issued by this server");
    EXPECT_EQ(server.Client().Get("/api/seed")->status, 405);
}

// Tickets expire a day after they were issued and are taken once.
TEST(SeedTickets, ATicketIsTakenOnceWithinADayAndOnlyWithItsSeed) {
    // At most two tickets may wait at once, as the third Issue shows.
    SeedTickets tickets("secret", 2);
    const auto first = tickets.Issue(1000);
    const auto second = tickets.Issue(1000);
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(tickets.Issue(1000)) << "no more than the most waiting";
    using Use = SeedTickets::Use;
    // A wrong seed is refused as forged and leaves the ticket in place, so the right seed can
    // still take it below.
    EXPECT_EQ(tickets.Take(first->seed + 1, first->ticket, 1000), Use::kForged);
    EXPECT_EQ(tickets.Take(first->seed, first->ticket, 2000), Use::kTaken);
    EXPECT_EQ(tickets.Take(first->seed, first->ticket, 2000), Use::kUnknown);
    // One second past kValidFor after issue, the ticket is expired.
    EXPECT_EQ(tickets.Take(second->seed, second->ticket, 1000 + SeedTickets::kValidFor + 1),
              Use::kExpired);
    // Another server's secret makes other seeds.
    EXPECT_NE(SeedTickets("other").SeedOf(first->ticket), first->seed);
    // Expired tickets make room.
    EXPECT_TRUE(tickets.Issue(1000));
    EXPECT_TRUE(tickets.Issue(1000));
    EXPECT_TRUE(tickets.Issue(1000 + SeedTickets::kValidFor + 5));
}

// A cleared puzzle level is ranked by its shots, fewest first, in the table of
// its pack and level; a recording changed to claim a clear it never made is not.
TEST(RecordingSubmission, APuzzleLevelIsRankedByItsShotsAndATamperedOneRefused) {
    RunningServer server;
    const Level level = pelloria::testing::ShippedLevel(3);
    const Bytes genuine = pelloria::testing::PuzzleRecording(level, level.solution);
    const auto sent = Send(server, genuine, "ANNA");
    ASSERT_TRUE(sent);
    ASSERT_EQ(sent->status, 200) << sent->body;
    const auto answer = Json(sent);
    EXPECT_EQ(answer["checked"], true);
    EXPECT_EQ(answer["category"], PuzzleCategory("Pelloria", level));
    // The score is the number of shots, here the length of the level's solution.
    EXPECT_EQ(answer["score"], level.solution.size());
    EXPECT_EQ(answer["rank"], 1);
    EXPECT_EQ(answer["stored"], true);

    std::vector<CellPoint> shorter = level.solution;
    shorter.pop_back();
    Bytes late = genuine;
    AppendClick(late, {kFieldLeft + 100, kFieldTop + 100});
    const struct {
        const char* what;
        Bytes bytes;
        std::string says;
    } cases[] = {
        {"its last shot taken away", pelloria::testing::PuzzleRecording(level, shorter),
         "the game was not finished"},
        {"a shot after the clear", late, "records follow the end of the game"},
    };
    for (const auto& c : cases) {
        const auto response = Send(server, c.bytes, "BO");
        ASSERT_TRUE(response) << c.what;
        EXPECT_EQ(response->status, 422) << c.what << ": " << response->body;
        EXPECT_EQ(Json(response)["error"], c.says) << c.what;
    }
}

// The old scrambled line is taken as it always was, but stays apart from
// the checked games: listed as unchecked, never ranked.
TEST(RecordingSubmission, AForgedScrambledLineNeverReachesACheckedTable) {
    RunningServer server;
    // A line scrambled as the game sends it is accepted with 200 but lands only in "unchecked",
    // never among ranked or offline rows.
    ASSERT_EQ(server.SubmitAsTheGame(999999999, kStrategyEasyRide, "FORGER")->status, 200);
    const auto top = Json(server.Client().Get("/api/top?category=13"));
    EXPECT_TRUE(top["rows"].empty());
    EXPECT_TRUE(top["offline"].empty());
    ASSERT_EQ(top["unchecked"].size(), 1u);
    EXPECT_EQ(top["unchecked"][0]["checked"], false);
    const auto today = UtcDay(std::time(nullptr));
    const auto daily =
        Json(server.Client().Get("/api/daily?day=" + DayText(today) + "&category=13"));
    EXPECT_TRUE(daily["rows"].empty());
}

// A recording made to keep the check busy (every record a turn that ends
// nothing) is cut off at the budget, and the worker serves the next request.
TEST(RecordingSubmission, AHostileRecordingCannotHoldAWorkerPastItsBudget) {
    ServerOptions options{0, true};
    // A 1 ms budget and a single worker: if the check held the worker, the request after it could
    // not be served.
    options.checkBudget = std::chrono::milliseconds(1);
    options.http.workers = 1;
    RunningServer server(options);
    Bytes hostile = PlayRecordedGame(5, RecordingVersionFor(kStrategy), 0).bytes;
    // Clicks are added while the result stays within kMostCheckedBytes, so the recording is too
    // slow to check rather than refused as too large.
    while (hostile.size() + kClickRecordSize <= pelloria::kMostCheckedBytes) {
        AppendClick(hostile, {1, 1});
    }
    const auto response = Send(server, hostile);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 422);
    EXPECT_EQ(Json(response)["error"], "it took longer to check than any game may");
    // The single worker answers this request, so the check was cut off and the worker freed.
    EXPECT_EQ(server.Client().Get("/api/top?category=13")->status, 200);
}

} // namespace
} // namespace pelloria::results
