/*
 * Checks the Versus protocol in three ways. ReadClientMessage must accept only a well-formed
 * greeting or shot and must fill its hostile text for anything else. What WriteHello, WriteShot,
 * WriteEvent and WriteEnd produce must read back with its fields intact. ParseServerAddress must
 * split a ws or http address into host, port and path, or refuse it. Each table row holds an input
 * and its expected outcome, and any failing expectation prints that input.
 */
#include "online/VersusConnection.h"
#include "online/VersusProtocol.h"

#include <gtest/gtest.h>

#include <string>

namespace pelloria::online {
namespace {

TEST(VersusProtocol, TheServerReadsOnlyAGreetingOrAnAimAndNamesWhatElseIsHostile) {
    struct Case {
        const char* text;
        bool hostile;
    };
    // "hello" with a player and a match of "new", "quick" or a five-character code, "hello" with a
    // non-empty resume token, and "shot" with side, x and y are accepted. Each row after those
    // breaks one rule.
    const Case cases[] = {
        {R"({"type":"hello","player":"ALICE","match":"new"})", false},
        {R"({"type":"hello","player":"ALICE","match":"quick"})", false},
        {R"({"type":"hello","player":"ALICE","match":"K7PQM"})", false},
        {R"({"type":"hello","resume":"0123456789abcdef"})", false},
        {R"({"type":"shot","side":1,"x":120,"y":300})", false},
        // Not ours at all.
        {"", true},
        {"not json", true},
        {"[1,2,3]", true},
        {R"({"type":"move","side":0})", true},
        // A board, a score or anything more than the aim.
        {R"({"type":"board","cells":[0,1,2]})", true},
        {R"({"type":"shot","side":0,"x":1,"y":2,"cells":[0,1,2]})", true},
        {R"({"type":"shot","side":0,"x":1,"y":2,"launcher":3})", true},
        // An aim or a side that is no number in range.
        {R"({"type":"shot","side":2,"x":1,"y":2})", true},
        {R"({"type":"shot","side":0,"x":"1","y":2})", true},
        {R"({"type":"shot","side":0,"x":1.5,"y":2})", true},
        {R"({"type":"shot","side":0,"x":99999999999,"y":2})", true},
        {R"({"type":"shot","side":0,"x":1})", true},
        // Greetings without a proper name or match.
        {R"({"type":"hello","player":"","match":"new"})", true},
        {R"({"type":"hello","player":"A\u0007B","match":"new"})", true},
        {R"({"type":"hello","player":"ALICE","match":"K7PQ0"})", true},
        {R"({"type":"hello","player":"ALICE","match":"new","seed":7})", true},
        {R"({"type":"hello","resume":""})", true},
    };
    // Each message is exactly one of two things: hostile with a reason, or parsed into a greeting
    // or a shot, never both and never neither.
    for (const Case& each : cases) {
        const ClientMessage message = ReadClientMessage(each.text);
        EXPECT_EQ(!message.hostile.empty(), each.hostile) << each.text;
        EXPECT_EQ(message.hello.has_value() || message.shot.has_value(), !each.hostile)
            << each.text;
    }
    // Text one byte longer than kLargestMessage is refused.
    EXPECT_FALSE(ReadClientMessage(std::string(kLargestMessage + 1, ' ')).hostile.empty());
}

TEST(VersusProtocol, WhatEitherEndWritesTheOtherReadsBack) {
    // The braced third field is left empty.
    const ClientMessage hello = ReadClientMessage(WriteHello({"BOB", "quick", {}}));
    ASSERT_TRUE(hello.hello);
    EXPECT_EQ(hello.hello->player, "BOB");
    EXPECT_EQ(hello.hello->match, "quick");
    // A negative x is written and read back unchanged.
    const ClientMessage shot = ReadClientMessage(WriteShot({1, -40, 250}));
    ASSERT_TRUE(shot.shot);
    EXPECT_EQ(shot.shot->side, 1);
    EXPECT_EQ(shot.shot->x, -40);

    BoardEvent event;
    event.kind = SideEvent::kShot;
    event.side = 1;
    event.x = 100;
    event.y = 200;
    event.shot = {45, 3, 5, 3, 1, 900};
    // A board of 272 cells, all -1 but one, so state equality checks the cell layout as well as
    // the scalar fields.
    event.state.cells.assign(272, -1);
    event.state.cells[3] = 2;
    event.state.colours = {0, 2, 5};
    event.state.launcher = 2;
    event.state.waiting = 5;
    event.state.missesLeft = 4;
    event.state.missesAllowed = 6;
    // The value is above the largest signed 32-bit integer, so the round trip checks that it keeps
    // its full unsigned value.
    event.state.ballRandom = 4000000000u;
    const ServerMessage read = ReadServerMessage(WriteEvent(event));
    ASSERT_EQ(read.type, "event");
    ASSERT_TRUE(read.event);
    EXPECT_EQ(read.event->state, event.state);
    EXPECT_EQ(read.event->shot.settleMs, 900);
    EXPECT_EQ(read.event->shot.sent, 3);

    BoardEvent arrive;
    arrive.kind = SideEvent::kArrive;
    // Two arrivals, each a pair whose first member is read back as cell.
    arrive.arrived = {{17, 3}, {40, 0}};
    const ServerMessage arrived = ReadServerMessage(WriteEvent(arrive));
    ASSERT_TRUE(arrived.event);
    ASSERT_EQ(arrived.event->arrived.size(), 2u);
    EXPECT_EQ(arrived.event->arrived[1].cell, 40);

    // The end is written as winner 1, reason "left", shots {30, 28}, sent {4, 9} and an empty last
    // field.
    const ServerMessage end = ReadServerMessage(WriteEnd({1, "left", {30, 28}, {4, 9}, ""}));
    ASSERT_TRUE(end.end);
    EXPECT_EQ(end.end->why, "left");
    EXPECT_EQ(end.end->sent[1], 9);
    // An unknown event kind and a broken text both read back with an empty type, not as a message.
    EXPECT_EQ(ReadServerMessage(R"({"type":"event","event":"fly","side":0})").type, "");
    EXPECT_EQ(ReadServerMessage("{").type, "");
}

TEST(VersusProtocol, AServerAddressIsItsChannelOrTheResultServerWhoseNextPortItIs) {
    struct Case {
        const char* url;
        const char* host; // nullptr: refused
        const char* port;
        const char* path;
    };
    // A ws address is kept as given. An http result-server address becomes its next port with path
    // /versus: 8080 gives 8081, and no port means 80, which gives 81. IPv6 brackets are dropped.
    // https, a non-numeric port, an empty host, a port above 65535 and a missing scheme are all
    // refused.
    const Case cases[] = {
        {"ws://127.0.0.1:8081/versus", "127.0.0.1", "8081", "/versus"},
        {"ws://example.org:9000/play/versus", "example.org", "9000", "/play/versus"},
        {"http://results.example:8080/", "results.example", "8081", "/versus"},
        {"http://results.example", "results.example", "81", "/versus"},
        {"ws://[::1]:8081/versus", "::1", "8081", "/versus"},
        {"https://results.example/", nullptr, "", ""},
        {"ws://host:port/versus", nullptr, "", ""},
        {"ws://:8081/versus", nullptr, "", ""},
        {"ws://host:70000/", nullptr, "", ""},
        {"results.example:8080", nullptr, "", ""},
    };
    for (const Case& each : cases) {
        const auto address = ParseServerAddress(each.url);
        // An address must be returned exactly when the row names a host. ASSERT stops this test at
        // the first mismatch.
        ASSERT_EQ(address.has_value(), each.host != nullptr) << each.url;
        if (address) {
            EXPECT_EQ(address->host, each.host) << each.url;
            EXPECT_EQ(address->port, each.port) << each.url;
            EXPECT_EQ(address->path, each.path) << each.url;
        }
    }
}

} // namespace
} // namespace pelloria::online
