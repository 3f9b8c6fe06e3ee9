/*
 * End-to-end tests of the result server over HTTP. Each test starts its own RunningServer with a
 * fresh database. Each one sends results the way the game does, through the scrambled submission
 * address, and then checks the HTML pages, the JSON API, status codes and the rows in the store.
 * Other tests cover per-sender limits, compression, range requests, bytes that are not text, a
 * database file that disappears, and kept match records. Results sent this way are listed as
 * unchecked rather than ranked.
 */
#include "ServerFixture.h"

#include "online/MatchRecord.h"
#include "submission/ResultSubmission.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <thread>

namespace pelloria::results {
namespace {

// A substring test, used on page bodies, headers and names alike.
bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(ResultServer, AResultSentAsTheTop10WindowSendsItShowsOnEveryPage) {
    RunningServer server;
    // The category id comes from SubmissionCategory; the JSON checks further down expect it to be
    // Strategy · Expert.
    const int strategyExpert = SubmissionCategory(0, 2);
    auto response = server.SubmitAsTheGame(4321, strategyExpert, "ANNA");
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 200);
    EXPECT_TRUE(Has(response->body, "Your result is on the list."));
    // The first result in an empty category is number 1 of 1.
    EXPECT_TRUE(Has(response->body, "number 1 of 1 in Strategy \u00b7 Expert"));
    EXPECT_TRUE(Has(response->body, "<td>ANNA</td><td class=\"n\">4321</td>"));
    // A Sniper game won in 37 shots, and a second Strategy result below the first.
    ASSERT_EQ(server.SubmitAsTheGame(37, SubmissionCategory(2, 0), "SNIPE")->status, 200);
    // 99 ranks below 4321 in Strategy, so it is number 2 of 2.
    response = server.SubmitAsTheGame(99, strategyExpert, "BO");
    EXPECT_TRUE(Has(response->body, "number 2 of 2"));

    auto client = server.Client();
    const auto all = client.Get("/");
    ASSERT_TRUE(all);
    EXPECT_EQ(all->status, 200);
    EXPECT_EQ(all->get_header_value("Content-Type"), "text/html; charset=utf-8");
    // The front page names every category, including empty ones such as Marathon · Master, and
    // gives Sniper's value column the heading "shots".
    for (const char* part : {"ANNA", "BO", "SNIPE", "Sniper \u00b7 Easy Ride",
                             "Marathon \u00b7 Master", "<th class=\"n\">shots</th>"}) {
        EXPECT_TRUE(Has(all->body, part)) << part;
    }
    // The page must carry no script and no absolute http address.
    EXPECT_FALSE(Has(all->body, "<script"));
    EXPECT_FALSE(Has(all->body, "http://")) << "the page loads nothing from elsewhere";

    // /top shows only the asked category, so the Sniper name must not appear.
    const auto one = client.Get("/top?category=" + std::to_string(strategyExpert));
    EXPECT_TRUE(Has(one->body, "ANNA"));
    EXPECT_FALSE(Has(one->body, "SNIPE"));

    const auto json = nlohmann::json::parse(
        client.Get("/api/top?category=" + std::to_string(strategyExpert))->body);
    EXPECT_EQ(json["mode"], "Strategy");
    EXPECT_EQ(json["level"], "Expert");
    // A scrambled line cannot be checked: it is listed, never ranked.
    EXPECT_EQ(json["total"], 0);
    // No result is ranked, so rows is empty while both results sit in the unchecked list in score
    // order, each with its rank.
    EXPECT_TRUE(json["rows"].empty());
    EXPECT_EQ(json["uncheckedTotal"], 2);
    EXPECT_EQ(json["unchecked"][0]["name"], "ANNA");
    EXPECT_EQ(json["unchecked"][0]["value"], 4321);
    EXPECT_EQ(json["unchecked"][0]["checked"], false);
    EXPECT_EQ(json["unchecked"][1]["rank"], 2);
    // Without a category, /api/top returns every category, 16 of them.
    EXPECT_EQ(nlohmann::json::parse(client.Get("/api/top")->body)["categories"].size(), 16u);
}

TEST(ResultServer, MalformedRequestsGetAPageSayingWhyAndStoreNothing) {
    RunningServer server;
    // A well-formed scrambled line, which the cases below cut, alter or prefix. huge carries a
    // twenty-digit score, more than a signed 64-bit integer can hold.
    const std::string good = ScrambleSubmission(SubmissionLine(5000, 2, "ANNA"));
    const std::string huge = ScrambleSubmission("99999999999999999999\t2\tANNA\tplo\texe");
    // Each case is a path, the status the server must answer with, and a phrase the error page
    // must contain. The cases cover cut and altered lines, a wrong or missing game code, a missing
    // result, percent-encoded markup, the oversized score, category 0, a zero-padded category, a
    // missing category, a category that is not a number, and an unknown script.
    const struct {
        std::string path;
        int status;
        std::string says;
    } cases[] = {
        {"/cgi-bin/gameres.pl?g=plo&e=" + good.substr(0, good.size() - 3), 400, "damaged"},
        {"/cgi-bin/gameres.pl?g=plo&e=1" + good.substr(1), 400, "damaged"},
        {"/cgi-bin/gameres.pl?g=xyz&e=" + good, 400, "game code"},
        {"/cgi-bin/gameres.pl?e=" + good, 400, "game code"},
        {"/cgi-bin/gameres.pl?g=plo", 400, "no result"},
        {"/cgi-bin/gameres.pl?g=plo&e=%3Cb%3E" + good, 400, "damaged"},
        {"/cgi-bin/gameres.pl?g=plo&e=" + huge, 400, "score must be"},
        {"/top?category=0", 400, "from 1 to 16"},
        {"/top?category=017", 400, "from 1 to 16"},
        {"/top", 400, "Which category"},
        {"/api/top?category=x", 400, "from 1 to 16"},
        {"/cgi-bin/other.pl", 404, "no such page"},
    };
    auto client = server.Client();
    for (const auto& c : cases) {
        const auto response = client.Get(c.path);
        ASSERT_TRUE(response) << c.path;
        EXPECT_EQ(response->status, c.status) << c.path;
        // The body is printed on failure, so a changed wording shows at once.
        EXPECT_TRUE(Has(response->body, c.says)) << c.path << "\n" << response->body;
    }
    // None of the refused requests may leave a row in any category.
    EXPECT_EQ(server.StoredRows(), 0);
}

TEST(ResultServer, NamesAreShownAsTextNeverAsMarkup) {
    RunningServer server;
    // The name carries markup, a quote and an entity that is already escaped.
    const std::string name = "<script>alert('x')</script>&amp;";
    const auto response = server.SubmitAsTheGame(10, 1, name);
    ASSERT_EQ(response->status, 200);
    const auto page = server.Client().Get("/")->body;
    for (const auto& body : {response->body, page}) {
        EXPECT_FALSE(Has(body, "<script>"));
        // Each special character is escaped once: '<' becomes &lt;, the quote becomes &#39;, and
        // the existing "&amp;" becomes "&amp;amp;".
        EXPECT_TRUE(Has(body, "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;&amp;amp;"));
    }
    const auto json = nlohmann::json::parse(server.Client().Get("/api/top?category=1")->body);
    // JSON is not HTML, so the API returns the name exactly as it was sent.
    EXPECT_EQ(json["unchecked"][0]["name"], name);
}

TEST(ResultServer, TheSameResultTwiceCountsOnceAndASenderIsLimited) {
    // The first option, 3, is the number of submissions one sender may make before the server
    // answers 429.
    RunningServer server(ServerOptions{3, true});
    EXPECT_TRUE(Has(server.SubmitAsTheGame(70, 4, "ANNA", "10.0.0.1")->body, "on the list."));
    EXPECT_TRUE(
        Has(server.SubmitAsTheGame(70, 4, "ANNA", "10.0.0.1")->body, "on the list already"));
    EXPECT_EQ(server.SubmitAsTheGame(71, 4, "ANNA", "10.0.0.1")->status, 200);
    const auto refused = server.SubmitAsTheGame(72, 4, "ANNA", "10.0.0.1");
    EXPECT_EQ(refused->status, 429);
    EXPECT_TRUE(Has(refused->body, "wait a minute"));
    // A proxy's list ends with the address it was reached from.
    EXPECT_EQ(server.SubmitAsTheGame(73, 4, "ANNA", "10.0.0.1, 10.0.0.2")->status, 200);
    // Three rows are stored (70, 71 and 73). The duplicate and the refused result add nothing.
    EXPECT_EQ(server.Store().Count(4), 3);
    // Only the keyed hash of the address is kept.
    for (const auto& row : server.Store().Best(4, 10)) {
        // Each sender is stored as 32 characters that contain no part of the address.
        EXPECT_EQ(row.sender.size(), 32u);
        EXPECT_FALSE(Has(row.sender, "10.0.0"));
    }
}

TEST(ResultServer, SubmissionsAreLimitedPerIpv4AddressAndPerIpv6Network) {
    RunningServer server(ServerOptions{2, true});
    const struct {
        const char* sender;
        int status;
    } sent[] = {
        {"2001:db8:1:2::1", 200},
        {"2001:db8:1:2:ffff::9", 200},
        {"2001:DB8:1:2:abcd:0:0:1", 429}, // another address of the same /64
        {"2001:db8:1:3::1", 200},         // the next /64 is a network of its own
        {"10.0.0.1", 200},
        {"::ffff:10.0.0.1", 200}, // the same IPv4 address, written as IPv6
        {"10.0.0.1", 429},
        {"10.0.0.2", 200}, // the next IPv4 address is a sender of its own
    };
    // Every submission gets a fresh value, so no case is refused as a duplicate and each status
    // depends on the limit alone.
    int value = 100;
    for (const auto& each : sent) {
        EXPECT_EQ(server.SubmitAsTheGame(value++, 4, "NET", each.sender)->status, each.status)
            << each.sender;
    }
}

TEST(ResultServer, PagesAreGzippedOnlyForClientsThatAskForIt) {
    RunningServer server;
    for (int i = 0; i < 40; ++i) {
        // Forty rows make a front page whose last name, PLAYER39, the uncompressed checks can look
        // for.
        server.SubmitAsTheGame(100 + i, 1 + i % 16, "PLAYER" + std::to_string(i));
    }
    auto client = server.Client();
    // Without automatic decompression the raw bytes are visible, so a gzipped body does not
    // contain PLAYER39 as plain text.
    client.set_decompress(false);
    const struct {
        std::string accepts;
        bool gzip;
    } cases[] = {{"gzip, deflate, br", true}, {"br", false}, {"gzip;q=0, br", false}, {"", false}};
    for (const auto& c : cases) {
        const auto response = client.Get("/", {{"Accept-Encoding", c.accepts}});
        ASSERT_TRUE(response);
        EXPECT_EQ(response->get_header_value("Content-Encoding"), c.gzip ? "gzip" : "")
            << c.accepts;
        EXPECT_EQ(Has(response->body, "PLAYER39"), !c.gzip) << c.accepts;
    }
    // Compressed and plain say the same.
    client.set_decompress(true);
    const auto gzipped = client.Get("/", {{"Accept-Encoding", "gzip"}});
    const auto plain = client.Get("/", {{"Accept-Encoding", "identity"}});
    // Decompressed by the client, the gzipped page must equal the identity page byte for byte.
    EXPECT_EQ(gzipped->body, plain->body);
}

TEST(ResultServer, RowsStoredByAnotherServerShowOnceThePagesAreOldEnough) {
    // The third option is the age after which a kept page is built again; here it is 100 ms.
    RunningServer server(ServerOptions{0, false, std::chrono::milliseconds(100)});
    auto client = server.Client();
    EXPECT_FALSE(Has(client.Get("/")->body, "ELSEWHERE"));
    // A row written straight to the store bypasses the server. It shows only once the kept pages
    // are older than 100 ms, and the 150 ms sleep passes that.
    server.Store().Add({0, 3, 77, "ELSEWHERE", "other"});
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_TRUE(Has(client.Get("/")->body, "ELSEWHERE"));
    EXPECT_TRUE(Has(client.Get("/api/top?category=3")->body, "ELSEWHERE"));
}

TEST(ResultServer, ConcurrentSubmissionsAreAllStoredAndPagesStayWhole) {
    RunningServer server;
    // Eight threads each send 25 results, 200 in all, every one expected to be accepted, stored
    // and listed.
    constexpr int kSenders = 8, kEach = 25;
    std::atomic<int> accepted = 0;
    std::atomic<int> wholePages = 0;
    std::vector<std::thread> senders;
    for (int s = 0; s < kSenders; ++s) {
        senders.emplace_back([&, s] {
            for (int i = 0; i < kEach; ++i) {
                // The values 1000*(s+1)+i differ across all threads, so no submission is a
                // duplicate.
                const auto response = server.SubmitAsTheGame(1000 * (s + 1) + i, 1 + (i % 16),
                                                             "P" + std::to_string(s));
                // Every submission comes from the loopback address with no forwarding header, and
                // the default options let all 200 through.
                accepted += response && response->status == 200;
                const auto page = server.Client().Get("/");
                // A page counts as whole only if it reaches its closing html tag while other
                // threads are writing.
                wholePages += page && Has(page->body, "</html>");
            }
        });
    }
    for (auto& sender : senders) {
        sender.join();
    }
    EXPECT_EQ(accepted, kSenders * kEach);
    EXPECT_EQ(wholePages, kSenders * kEach);
    EXPECT_EQ(server.StoredRows(), kSenders * kEach);
    const auto json = nlohmann::json::parse(server.Client().Get("/api/top")->body);
    int listed = 0;
    for (const auto& category : json["categories"]) {
        // The unchecked totals, summed over every category, must account for every stored row.
        listed += category["uncheckedTotal"].get<int>();
    }
    EXPECT_EQ(listed, kSenders * kEach);
}

} // namespace
} // namespace pelloria::results

namespace pelloria::results {
namespace {

TEST(ResultServer, RangesAreNeverServedAndTheBodyIsAlwaysThePageItself) {
    RunningServer server;
    for (int i = 0; i < 20; ++i) {
        server.SubmitAsTheGame(500 + i, 1 + i % 16, "RANGER" + std::to_string(i));
    }
    auto client = server.Client();
    // Identity encoding keeps bodies uncompressed, so they can be compared with the full page byte
    // for byte.
    const httplib::Headers plain{{"Accept-Encoding", "identity"}};
    const auto page = client.Get("/", plain);
    ASSERT_TRUE(page);
    // A header with 400 ranges, most of them far past the end of the body.
    std::string many = "bytes=0-0";
    for (int i = 1; i < 400; ++i) {
        many += "," + std::to_string(i) + "-" + std::to_string(i + 1000000);
    }
    // Valid, reversed, overlapping, oversized, zero-length and 64-bit-overflowing ranges, plus the
    // 400-range header.
    for (const std::string& range : std::vector<std::string>{
             "bytes=1-1000000", "bytes=-1000000", "bytes=-5", "bytes=5-1", "bytes=0-10,5-20",
             "bytes=99999999-", "bytes=-0", "bytes=18446744073709551615-", many}) {
        for (const char* path : {"/", "/api/top", "/top?category=1", "/nowhere"}) {
            httplib::Headers headers = plain;
            headers.emplace("Range", range);
            const auto response = client.Get(path, headers);
            ASSERT_TRUE(response) << path << " " << range.substr(0, 40);
            // Every path, including the missing one, must ignore Range: no 206 status and no
            // Content-Range header.
            EXPECT_NE(response->status, 206);
            EXPECT_EQ(response->get_header_value("Content-Range"), "");
            if (std::string(path) == "/") {
                // The front page must come back whole and unchanged whatever range was asked for.
                EXPECT_EQ(response->body, page->body) << range.substr(0, 40);
            }
            // The stated length must match the bytes actually sent.
            EXPECT_EQ(response->get_header_value("Content-Length"),
                      std::to_string(response->body.size()));
        }
    }
}

TEST(ResultServer, BehindAProxyTheSenderIsTheLastAddressOfAllForwardedLines) {
    // With a limit of 1, only the sender's identity decides whether a second submission is
    // refused.
    RunningServer server(ServerOptions{1, true});
    auto client = server.Client();
    const auto submit = [&](int value, const httplib::Headers& headers) {
        const std::string url =
            SubmissionUrl("/", ScrambleSubmission(SubmissionLine(value, 3, "PROXIED")));
        return client.Get(url, headers)->status;
    };
    // The sender writes lines of its own; the proxy appends the address it saw.
    EXPECT_EQ(submit(10, {{"X-Forwarded-For", "1.1.1.1"}, {"X-Forwarded-For", "10.0.0.7"}}), 200);
    EXPECT_EQ(submit(11, {{"X-Forwarded-For", "2.2.2.2"}, {"X-Forwarded-For", "10.0.0.7"}}), 429);
    EXPECT_EQ(submit(12, {{"X-Forwarded-For", "3.3.3.3, 4.4.4.4"},
                          {"X-Forwarded-For", "9.9.9.9, 10.0.0.7"}}),
              429);
    EXPECT_EQ(submit(13, {{"X-Forwarded-For", "10.0.0.7"}, {"X-Forwarded-For", "10.0.0.8"}}), 200);
}

TEST(ResultServer, ARowOfBytesThatAreNoTextShowsReplacedAndBreaksNoPage) {
    RunningServer server;
    server.SubmitAsTheGame(300, 5, "GOOD");
    // As another program could have written it into the file.
    server.Store().Add({0, 5, 200, std::string("BAD\xff\xfe\xc3(", 7), "other"});
    // A second-byte-valid UTF-8 name, stored directly like the row above.
    server.Store().Add({0, 5, 100, "UN\xc3\xa9", "other"});
    auto client = server.Client();
    const auto json = client.Get("/api/top?category=5");
    ASSERT_EQ(json->status, 200);
    const auto rows = nlohmann::json::parse(json->body)["unchecked"];
    // The three rows come back in the order GOOD, BAD, UN.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]["name"], "GOOD");
    // Each invalid byte becomes U+FFFD (EF BF BD): \xff, \xfe and the lone \xc3, which is not
    // followed by a continuation byte. The '(' after them is kept.
    EXPECT_EQ(rows[1]["name"], "BAD\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd(");
    // Valid UTF-8 passes through untouched.
    EXPECT_EQ(rows[2]["name"], "UN\xc3\xa9");
    EXPECT_EQ(client.Get("/api/top")->status, 200);
    const auto page = client.Get("/");
    EXPECT_EQ(page->status, 200);
    EXPECT_TRUE(Has(page->body, "UN\xc3\xa9"));
    // No raw invalid byte reaches the HTML page.
    EXPECT_FALSE(Has(page->body, "\xff"));
}

TEST(ResultServer, ResultsAreRefusedWhileTheDatabaseFileIsGoneAndStoredOnceItIsBack) {
    RunningServer server;
    auto client = server.Client();
    ASSERT_EQ(server.SubmitAsTheGame(50, 2, "BEFORE")->status, 200);
    const auto away = server.DatabaseFile().string() + ".away";
    // Renaming the file away leaves the server without a database at the expected path.
    std::filesystem::rename(server.DatabaseFile(), away);
    const auto refused = server.SubmitAsTheGame(60, 2, "WHILEGONE");
    ASSERT_TRUE(refused);
    // Submissions are refused with 503 while the file is away. The count stays at 1, and the kept
    // lists still show.
    EXPECT_EQ(refused->status, 503);
    EXPECT_TRUE(Has(refused->body, "again in a minute"));
    EXPECT_EQ(server.Store().Count(2), 1);
    EXPECT_EQ(client.Get("/")->status, 200) << "the lists still show";
    std::filesystem::rename(away, server.DatabaseFile());
    // With the file back, submissions are stored again, and the count becomes 2.
    EXPECT_EQ(server.SubmitAsTheGame(70, 2, "AFTER")->status, 200);
    EXPECT_EQ(server.Store().Count(2), 2);
    // Another file put in its place is taken as it is.
    std::filesystem::remove(server.DatabaseFile());
    // The removed file is not recreated by the server; the submission is refused.
    EXPECT_EQ(server.SubmitAsTheGame(80, 2, "NOFILE")->status, 503);
    // A separate store creates a fresh file at the path holding one row.
    SqliteStore(server.DatabaseFile().string()).Add({0, 2, 90, "RESTORED", "x"});
    EXPECT_EQ(server.SubmitAsTheGame(95, 2, "AGAIN")->status, 200);
    // The server uses the new file as it is: RESTORED plus AGAIN make 2, while BEFORE and AFTER
    // went with the removed file.
    EXPECT_EQ(server.Store().Count(2), 2);
    EXPECT_EQ(SqliteStore(server.DatabaseFile().string()).Count(2), 2);
}

} // namespace
} // namespace pelloria::results

namespace pelloria::results {
namespace {

// A kept record of a match between `a` and `b` that `winner` (0 or 1) won.
std::string KeptMatch(const std::string& a, const std::string& b, int winner) {
    online::MatchRecord record;
    record.code = "ABCDE";
    record.players = {a, b};
    // winner indexes players, so 0 means a won and 1 means b won.
    record.end.winner = winner;
    record.end.why = "left";
    return online::WriteMatchRecord(record);
}

TEST(ResultServer, KeptMatchesAreServedByIdAndCountedForTheirPlayers) {
    RunningServer server;
    const std::string first(32, 'a');
    // Record ids are 32 characters long; a fourth record holds text that is not a match record.
    server.Store().AddMatchRecord(first, 100, KeptMatch("ANNA", "BO", 0));
    server.Store().AddMatchRecord(std::string(32, 'b'), 200, KeptMatch("BO", "ANNA", 1));
    server.Store().AddMatchRecord(std::string(32, 'c'), 300, KeptMatch("CY", "ANNA", 0));
    server.Store().AddMatchRecord(std::string(32, 'd'), 400, "not a record");
    auto client = server.Client();

    const auto kept = client.Get(kMatchRecordPath + first);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->status, 200);
    // A kept record is served exactly as written, followed by a newline.
    EXPECT_EQ(kept->body, KeptMatch("ANNA", "BO", 0) + "\n");
    // An unknown id, a path-traversal attempt, an id in capitals and an empty id all get 404.
    for (const std::string& id : {std::string(32, 'e'), std::string("../../etc/passwd"),
                                  std::string(32, 'A'), std::string()}) {
        EXPECT_EQ(client.Get(kMatchRecordPath + id)->status, 404) << id;
    }

    const auto json = client.Get("/api/versus");
    ASSERT_TRUE(json);
    EXPECT_EQ(json->status, 200);
    // From the three records: ANNA beat BO, beat BO again as the second player, and lost to CY, so
    // ANNA is 2-1, CY 1-0 and BO 0-2. The invalid record counts for nobody, and players are listed
    // by wins, most first.
    EXPECT_EQ(nlohmann::json::parse(json->body),
              nlohmann::json::parse(R"({"players":[{"name":"ANNA","won":2,"lost":1},)"
                                    R"({"name":"CY","won":1,"lost":0},)"
                                    R"({"name":"BO","won":0,"lost":2}]})"));
    const auto page = client.Get("/versus");
    ASSERT_TRUE(page);
    EXPECT_TRUE(Has(page->body, "<td>ANNA</td><td class=\"n\">2</td><td class=\"n\">1</td>"));
    // The front page links to the Versus list.
    EXPECT_TRUE(Has(client.Get("/")->body, "<a href=\"/versus\">Versus online</a>"));
}

} // namespace
} // namespace pelloria::results
