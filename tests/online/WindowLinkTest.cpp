/*
 * Starts a VersusChannel on a loopback port in a background thread. The window's link, opened with
 * ConnectOnline, asks for a new match of three players. Two more players join through plain
 * VersusConnections using the match code the link reports. One io_context drives those connections
 * while runUntil drains the link's news. The test checks that no start comes while two players are
 * in, and that a start naming all three comes once the third joins.
 */
#include "main/WindowOnline.h"
#include "online/VersusConnection.h"
#include "server/VersusChannel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// The game window's link to the Versus channel, against the result server's channel in this
// process: a new match made from the window is a match of as many as the menu chose.

namespace pelloria {
namespace {

using namespace std::chrono_literals;

TEST(WindowLink, ANewMatchFromTheWindowWaitsForAsManyAsChosen) {
    results::VersusChannel channel({.speed = 20});
    // Port 0 lets the system choose a free port, and Bind returns it for the addresses below.
    const int port = channel.Bind("127.0.0.1", 0);
    // Run serves on its own thread until Stop, and the thread is joined at the end.
    std::thread serving([&] { channel.Run(); });
    std::string problem;
    // The last argument is the number of players the menu chose. Any failure is described in
    // problem.
    const auto link = ConnectOnline("ws://127.0.0.1:" + std::to_string(port) + "/versus", "new",
                                    "ALICE", {}, problem, 3);
    ASSERT_NE(link, nullptr) << problem;
    boost::asio::io_context io;
    std::vector<OnlineNews> heard;
    std::vector<online::ServerMessage> told[2];
    std::vector<std::unique_ptr<online::VersusConnection>> others;
    // Repeats until done holds or the time runs out: it moves the link's news into heard, then
    // runs the io_context in 10 ms slices. The restart is needed because an io_context that has
    // returned from run_for will not run again until restarted.
    const auto runUntil = [&](const std::function<bool()>& done,
                              std::chrono::milliseconds most = 5000ms) {
        for (const auto until = std::chrono::steady_clock::now() + most;
             !done() && std::chrono::steady_clock::now() < until;) {
            for (OnlineNews& news : link->Take()) {
                heard.push_back(std::move(news));
            }
            io.restart();
            io.run_for(10ms);
        }
        return done();
    };
    // Returns the first news of the given kind heard so far, or nullptr.
    const auto saw = [&](OnlineNews::Kind kind) -> const OnlineNews* {
        for (const OnlineNews& news : heard) {
            if (news.kind == kind) {
                return &news;
            }
        }
        return nullptr;
    };
    ASSERT_TRUE(runUntil([&] { return saw(OnlineNews::Kind::kCode) != nullptr; }));
    const std::string code = saw(OnlineNews::Kind::kCode)->text;
    for (const char* name : {"BOB", "CAROL"}) {
        // Chosen before the push, so BOB's messages go to slot 0 and CAROL's to slot 1.
        auto& messages = told[others.size()];
        others.push_back(std::make_unique<online::VersusConnection>(
            io, online::ServerAddress{"127.0.0.1", std::to_string(port), "/versus"}));
        others.back()->Open(
            online::WriteHello({name, code, {}}),
            [&messages](const online::ServerMessage& message) { messages.push_back(message); },
            [](online::Gone) {});
        if (others.size() == 1) {
            // Two are not enough for a match of three.
            runUntil([] { return false; }, 500ms);
            EXPECT_EQ(saw(OnlineNews::Kind::kStart), nullptr);
        }
    }
    ASSERT_TRUE(runUntil([&] { return saw(OnlineNews::Kind::kStart) != nullptr; }));
    EXPECT_EQ(saw(OnlineNews::Kind::kStart)->players,
              (std::vector<std::string>{"ALICE", "BOB", "CAROL"}));
    // The link leaves and the extra connections close before the channel stops, and the serving
    // thread ends only after Stop.
    link->Leave();
    others.clear();
    channel.Stop();
    serving.join();
}

} // namespace
} // namespace pelloria
