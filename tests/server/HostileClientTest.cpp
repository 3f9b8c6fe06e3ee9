/*
 * Drives a running server over raw loopback sockets the way hostile or careless clients would:
 * slow senders, malformed, oversized and pipelined requests, too many connections from one
 * address, and large unfinished heads. RawClient owns one socket, and its unread_ buffer is shared
 * by its two reads, so an answer ReadAnswer took past is still returned by ReadAll. Each test
 * asserts on the raw bytes that come back and on whether the server closed the connection, while
 * the fixture's own client checks that ordinary requests are still served. The last test calls the
 * request parser directly.
 */
#include "ServerFixture.h"

#include "server/HttpRequest.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace pelloria::results {
namespace {

// A connection of the test's own, sending what it is told to, byte by byte if need be; from
// another loopback address when given one.
class RawClient {
public:
    // The socket is opened in the initialiser; if that fails, the later calls fail too and
    // Connected() stays false.
    explicit RawClient(int port, const char* from = nullptr)
        : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        // When a source address is given, the socket is bound to it with port 0, so the kernel
        // picks the local port; the destination is then written over the same struct.
        if (from) {
            inet_pton(AF_INET, from, &address.sin_addr);
            bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        }
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Five seconds is the longest any read waits for a byte; it lies well beyond the server
        // timeouts these tests set, so a read ending early means the server acted.
        timeval wait{5, 0};
        setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        connected_ = connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawClient() { close(socket_); }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool Connected() const { return connected_; }
    bool Send(std::string_view bytes) {
        // The send counts as good only when every byte went in one call. MSG_NOSIGNAL turns a
        // write to a closed peer into a failed return rather than SIGPIPE.
        return send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(bytes.size());
    }
    // Everything until the server closes, or until nothing comes for the receive time.
    std::string ReadAll() {
        // Bytes a previous ReadAnswer read past the end of its answer are returned first.
        std::string all = std::exchange(unread_, {});
        char buffer[4096];
        ssize_t got;
        while ((got = recv(socket_, buffer, sizeof buffer, 0)) > 0) {
            all.append(buffer, static_cast<std::size_t>(got));
        }
        // A server that answers and closes before the request has come ends the connection with
        // a reset once the request does come: closed by the server all the same, unlike the
        // receive time running out.
        closed_ = got == 0 || (got < 0 && errno == ECONNRESET);
        return all;
    }
    // One answer, head and body as its Content-Length says; empty when none comes whole.
    std::string ReadAnswer() {
        char buffer[4096];
        for (;;) {
            // The head is complete once the blank line is seen. Its length is that offset plus 4,
            // plus the Content-Length value when that header lies inside the head: a blank line at
            // 100 with "Content-Length: 5" needs 109 bytes.
            if (const auto end = unread_.find("\r\n\r\n"); end != std::string::npos) {
                const auto length = unread_.find("Content-Length: ");
                const std::size_t whole =
                    end + 4 + (length < end ? std::stoul(unread_.substr(length + 16)) : 0);
                if (unread_.size() >= whole) {
                    std::string answer = unread_.substr(0, whole);
                    unread_.erase(0, whole);
                    return answer;
                }
            }
            const ssize_t got = recv(socket_, buffer, sizeof buffer, 0);
            // A timeout or an error gives an empty answer, and closed_ is set only on an orderly
            // end of stream.
            if (got <= 0) {
                closed_ = got == 0;
                return {};
            }
            unread_.append(buffer, static_cast<std::size_t>(got));
        }
    }
    bool ClosedByServer() const { return closed_; }

private:
    int socket_;
    bool connected_ = false;
    bool closed_ = false;
    std::string unread_;
};

// Counts occurrences, overlapping ones too, because the search resumes one character after each
// match: "aaa" holds "aa" twice.
std::size_t Count(std::string_view text, std::string_view part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// The port is the number after the last colon of the server's address.
int Port(const RunningServer& server) {
    return std::stoi(server.Address().substr(server.Address().rfind(':') + 1));
}

TEST(HostileClients, SlowClientsHoldingConnectionsDelayNobodyAndAreDroppedWhenLate) {
    ServerOptions options{0, true};
    // With 800 ms for a whole request, the two rounds below outlast it, and the clients'
    // five-second receive time is far longer still.
    options.http.readTimeout = std::chrono::milliseconds(800);
    RunningServer server(options);
    // Far more than there are workers, each sending a header slowly.
    std::vector<std::unique_ptr<RawClient>> slow;
    for (int i = 0; i < 64; ++i) {
        slow.push_back(std::make_unique<RawClient>(Port(server)));
        ASSERT_TRUE(slow.back()->Connected());
        slow.back()->Send("GET / HTTP/1.1\r\nHost: x\r\n");
    }
    for (int second = 0; second < 2; ++second) {
        for (auto& client : slow) {
            // One byte per round keeps each connection active, so only a limit on the whole
            // request, not an idle timeout, can end it.
            client->Send("X");
        }
        const auto response = server.Client().Get("/api/top?category=1");
        ASSERT_TRUE(response);
        EXPECT_EQ(response->status, 200);
    }
    // Past the time for a whole request the server has let them go, without an answer.
    for (auto& client : slow) {
        const std::string answer = client->ReadAll();
        EXPECT_TRUE(client->ClosedByServer());
        EXPECT_EQ(answer, "");
    }
}

TEST(HostileClients, BrokenOversizedAndPipelinedRequestsGetClearAnswers) {
    RunningServer server;
    const struct {
        std::string sent;
        std::string starts; // of the answer
    } cases[] = {
        {"GARBAGE\r\n\r\n", "HTTP/1.1 400"},
        {"GET /\r\n\r\n", "HTTP/1.1 400"},
        {"GET / HTTP/2.0\r\n\r\n", "HTTP/1.1 400"},
        {"GET / HTTP/1.1\r\n folded: line\r\n\r\n", "HTTP/1.1 400"},
        {"GET / HTTP/1.1\r\nNo colon here\r\n\r\n", "HTTP/1.1 400"},
        {"GET /%zz HTTP/1.1\r\n\r\n", "HTTP/1.1 400"},
        {"GET / HTTP/1.1\r\nX: " + std::string(20000, 'a') + "\r\n\r\n", "HTTP/1.1 431"},
        {"GET / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", "HTTP/1.1 501"},
        {"GET / HTTP/1.1\r\nContent-Length: 99999999\r\n\r\n", "HTTP/1.1 413"},
        {"GET / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n", "HTTP/1.1 400"},
        {"POST / HTTP/1.1\r\nContent-Length: 3\r\nConnection: close\r\n\r\nabc", "HTTP/1.1 405"},
        {"HEAD /api/top?category=1 HTTP/1.0\r\n\r\n", "HTTP/1.1 200"},
    };
    // Every connection gets a fresh client, and each case must be answered with its status and
    // then closed, so ReadAll ends on the close rather than the timeout.
    for (const auto& c : cases) {
        RawClient client(Port(server));
        client.Send(c.sent);
        const std::string answer = client.ReadAll();
        EXPECT_EQ(answer.substr(0, c.starts.size()), c.starts) << c.sent.substr(0, 60);
        EXPECT_TRUE(client.ClosedByServer()) << c.sent.substr(0, 60);
    }
    // Three requests in one write are answered in order on the one connection.
    RawClient client(Port(server));
    client.Send("GET /top?category=2 HTTP/1.1\r\n\r\nGET /nowhere HTTP/1.1\r\n\r\n"
                "GET /top?category=3 HTTP/1.1\r\nConnection: close\r\n\r\n");
    // Only the last request asks for close, so this read ends when the server has answered all
    // three.
    const std::string answers = client.ReadAll();
    const auto first = answers.find("HTTP/1.1 200");
    const auto second = answers.find("HTTP/1.1 404");
    // rfind finds the third answer even though the first one has the same status.
    const auto third = answers.rfind("HTTP/1.1 200");
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
    EXPECT_NE(third, std::string::npos);
    EXPECT_TRUE(client.ClosedByServer());
}

TEST(HostileClients, ThousandsOfPipelinedRequestsOnOneConnectionAreAllAnswered) {
    RunningServer server;
    constexpr int kRequests = 5000;
    RawClient client(Port(server));
    ASSERT_TRUE(client.Connected());
    // Sent while the answers are read, as a pipelining client does.
    std::thread sender([&] {
        std::string all;
        for (int i = 1; i < kRequests; ++i) {
            all += "GET /api/top?category=1 HTTP/1.1\r\nHost: x\r\n\r\n";
        }
        // Only the last of the 5000 requests asks for close, so the stream ends after the last
        // answer.
        all += "GET /api/top?category=1 HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
        client.Send(all);
    });
    const std::string answers = client.ReadAll();
    sender.join();
    EXPECT_EQ(Count(answers, "HTTP/1.1 200 OK\r\n"), std::size_t{kRequests});
    EXPECT_TRUE(client.ClosedByServer());
}

TEST(HostileClients, AnHttp10ClientAskingToKeepTheConnectionIsToldItIsKept) {
    RunningServer server;
    RawClient client(Port(server));
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(
            client.Send("GET /api/top?category=1 HTTP/1.0\r\nConnection: Keep-Alive\r\n\r\n"));
        // ReadAnswer is needed here because the connection stays open; ReadAll would wait out the
        // five-second receive time.
        const std::string answer = client.ReadAnswer();
        ASSERT_EQ(answer.substr(0, 12), "HTTP/1.1 200") << "request " << i;
        EXPECT_NE(answer.find("\r\nConnection: keep-alive\r\n"), std::string::npos) << answer;
    }
    // Without asking, an HTTP/1.0 client is answered once and the connection closed.
    RawClient once(Port(server));
    once.Send("GET /api/top?category=1 HTTP/1.0\r\n\r\n");
    const std::string answer = once.ReadAll();
    EXPECT_NE(answer.find("\r\nConnection: close\r\n"), std::string::npos) << answer;
    EXPECT_TRUE(once.ClosedByServer());
}

TEST(HostileClients, OneAddressHoldsOnlyItsShareOfConnectionsAndTheRestAreTold503) {
    ServerOptions options{0, false};
    // With a cap of 8, these eight unfinished requests fill this address's share.
    options.http.connectionsPerNetwork = 8;
    RunningServer server(options);
    std::vector<std::unique_ptr<RawClient>> held;
    for (int i = 0; i < 8; ++i) {
        held.push_back(std::make_unique<RawClient>(Port(server)));
        ASSERT_TRUE(held.back()->Send("GET / HTTP/1.1\r\nHost: x\r\n"));
    }
    for (int i = 0; i < 3; ++i) {
        RawClient over(Port(server));
        over.Send("GET /api/top?category=1 HTTP/1.1\r\n\r\n");
        const std::string answer = over.ReadAll();
        EXPECT_EQ(answer.substr(0, 12), "HTTP/1.1 503") << answer;
        EXPECT_NE(answer.find("Retry-After: "), std::string::npos) << answer;
        EXPECT_TRUE(over.ClosedByServer());
    }
    // Another address is served as before.
    RawClient other(Port(server), "127.0.0.2");
    other.Send("GET /api/top?category=1 HTTP/1.1\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(other.ReadAll().substr(0, 12), "HTTP/1.1 200");
    // A connection let go makes room for the next one from the same address.
    held.pop_back();
    std::string answer;
    for (int tries = 0; tries < 50 && answer.substr(0, 12) != "HTTP/1.1 200"; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        RawClient again(Port(server));
        again.Send("GET /api/top?category=1 HTTP/1.1\r\nConnection: close\r\n\r\n");
        answer = again.ReadAll();
    }
    EXPECT_EQ(answer.substr(0, 12), "HTTP/1.1 200");
}

TEST(HostileClients, LargeUnfinishedHeadsPastTheMemoryBudgetAreTold503AndSmallOnesServed) {
    ServerOptions options{0, true};
    options.http.mostBuffered = 64 * 1024;
    RunningServer server(options);
    // Each head is 10023 bytes without its blank line, so twelve of them, about 120 KB, exceed the
    // 64 KiB budget.
    const std::string large = "GET / HTTP/1.1\r\nX-Pad: " + std::string(10000, 'a');
    std::vector<std::unique_ptr<RawClient>> held;
    for (int i = 0; i < 12; ++i) {
        held.push_back(std::make_unique<RawClient>(Port(server)));
        held.back()->Send(large);
    }
    // A request of usual size is still read and answered.
    RawClient usual(Port(server));
    usual.Send("GET /api/top?category=1 HTTP/1.1\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(usual.ReadAll().substr(0, 12), "HTTP/1.1 200");
    int refused = 0;
    for (auto& client : held) {
        // Finishing each head makes the server answer it: 200 if it was kept within the budget,
        // 503 if it was turned away.
        client->Send("\r\n\r\n");
        const std::string answer = client->ReadAnswer();
        refused += answer.starts_with("HTTP/1.1 503");
        EXPECT_TRUE(answer.starts_with("HTTP/1.1 503") || answer.starts_with("HTTP/1.1 200"))
            << answer;
    }
    // About six such heads fit in 64 KiB, so 12 - 64 / 10 = 6 refusals at least, and at least one
    // must be served.
    EXPECT_GE(refused, 12 - 64 / 10);
    EXPECT_LT(refused, 12);
}

TEST(HttpRequest, RepeatedHeaderLinesAndQueryEscapesAreKept) {
    // The path is percent-decoded, '+' in the query becomes a space, the first of two "x"
    // parameters wins, and "flag" with no '=' still counts. Header names match regardless of case,
    // with values trimmed of surrounding spaces.
    const auto parsed = ParseHead("GET /a%20b?x=1+2&y=%41&x=3&flag HTTP/1.1\r\n"
                                  "X-Forwarded-For: 1.1.1.1\r\nHost: h\r\n"
                                  "x-forwarded-for:  2.2.2.2 \r\n\r\n");
    ASSERT_TRUE(std::holds_alternative<HttpRequest>(parsed));
    const auto& request = std::get<HttpRequest>(parsed);
    EXPECT_EQ(request.path, "/a b");
    EXPECT_EQ(request.Param("x"), "1 2");
    EXPECT_EQ(request.Param("y"), "A");
    EXPECT_TRUE(request.HasParam("flag"));
    EXPECT_EQ(request.HeaderLines("x-forwarded-for"),
              (std::vector<std::string>{"1.1.1.1", "2.2.2.2"}));
    // A head without its blank line has length 0. With bare LF line ends the 14-character request
    // line plus "\n\n" gives 16, and the trailing "rest" is not counted.
    EXPECT_EQ(HeadLength("GET / HTTP/1.1\r\nA: b\r\n"), 0u);
    EXPECT_EQ(HeadLength("GET / HTTP/1.1\n\nrest"), 16u);
}

} // namespace
} // namespace pelloria::results
