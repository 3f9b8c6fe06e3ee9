#pragma once

#include "online/VersusProtocol.h"

#include <boost/asio/io_context.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// A client's connection to the result server's Versus channel: a WebSocket
// that sends a greeting as it opens, hands every message the server sends to
// the caller, and says once when it is gone. Runs on the caller's io_context.

namespace pelloria::online {

struct ServerAddress {
    std::string host;
    std::string port;
    std::string path = "/versus";
};

// "ws://HOST:PORT/PATH", or the result server's own "http://HOST:PORT/", whose
// Versus channel listens on the port after; nothing for anything else.
std::optional<ServerAddress> ParseServerAddress(std::string_view url);

// Why a connection went.
enum class Gone { kClosedHere, kNoHost, kNoConnection, kNoChannel, kLost, kClosedThere };

class VersusConnection {
public:
    using OnMessage = std::function<void(const ServerMessage&)>;
    using OnGone = std::function<void(Gone why)>;

    VersusConnection(boost::asio::io_context& io, ServerAddress address);
    ~VersusConnection();
    VersusConnection(const VersusConnection&) = delete;
    VersusConnection& operator=(const VersusConnection&) = delete;

    // Connects and sends `greeting` first; then every message goes to `message` until the
    // connection goes, which `gone` is told once.
    void Open(std::string greeting, OnMessage message, OnGone gone);
    // The same, handing on each message as the text that came, unread (for a server that
    // passes them on).
    using OnText = std::function<void(const std::string&)>;
    void OpenText(std::string greeting, OnText text, OnGone gone);
    // Any text, so that tests can send what a hostile client would.
    void Send(std::string text);
    // Ends the connection with a close message.
    void Close();
    // Ends it without a word, as a lost network does; nothing more is handed to the caller.
    void Drop();

private:
    class Socket;
    std::shared_ptr<Socket> socket_;
};

} // namespace pelloria::online
