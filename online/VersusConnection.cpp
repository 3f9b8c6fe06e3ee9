/*
 * Parses a server URL into host, port and path, and runs a client WebSocket through a shared
 * Socket. Open resolves, connects and handshakes, then writes the queued greeting and starts a
 * read loop that runs until the connection ends. Each asynchronous handler holds a shared_ptr to
 * the Socket, so the Socket outlives the VersusConnection that made it. Every ending goes through
 * Gone, which reports at most once. Close and Drop set ended_ first, so the report becomes
 * kClosedHere, and Drop also clears the callbacks so that nothing is reported.
 */
#include "online/VersusConnection.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <charconv>
#include <chrono>
#include <deque>

namespace pelloria::online {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = boost::asio::ip::tcp;

std::optional<ServerAddress> ParseServerAddress(std::string_view url) {
    bool http = false;
    if (url.starts_with("ws://")) {
        url.remove_prefix(5);
    } else if (url.starts_with("http://")) {
        url.remove_prefix(7);
        http = true;
    } else {
        return std::nullopt;
    }
    ServerAddress address;
    const std::size_t slash = url.find('/');
    std::string_view hostPort = url.substr(0, slash);
    if (!http && slash != std::string_view::npos) {
        address.path = std::string(url.substr(slash));
    }
    // The last colon is taken so that a bracketed IPv6 host such as "[::1]:9000" keeps its own
    // colons. The digits after the colon must make up the whole rest, so "h:80x" is refused.
    const std::size_t colon = hostPort.rfind(':');
    int port = http ? 80 : 0;
    if (colon != std::string_view::npos) {
        const std::string_view digits = hostPort.substr(colon + 1);
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), port);
        if (error != std::errc() || end != digits.data() + digits.size()) {
            return std::nullopt;
        }
        hostPort = hostPort.substr(0, colon);
    }
    if (http) {
        ++port;
    }
    if (hostPort.empty() || port <= 0 || port > 65535) {
        return std::nullopt;
    }
    address.host = std::string(hostPort);
    if (address.host.size() > 2 && address.host.front() == '[' && address.host.back() == ']') {
        address.host = address.host.substr(1, address.host.size() - 2);
    }
    address.port = std::to_string(port);
    return address;
}

// The connection's state, kept alive by its pending operations after the owner lets go.
class VersusConnection::Socket : public std::enable_shared_from_this<Socket> {
public:
    Socket(boost::asio::io_context& io, ServerAddress address)
        : resolver_(io), ws_(io), address_(std::move(address)) {}

    void Open(std::string greeting, OnText text, OnGone gone) {
        text_ = std::move(text);
        gone_ = std::move(gone);
        // The greeting goes into the queue before anything Send can add, so it is the first
        // message written once the handshake completes.
        queue_.push_back(std::move(greeting));
        resolver_.async_resolve(
            address_.host, address_.port,
            [self = shared_from_this()](beast::error_code e, tcp::resolver::results_type found) {
                if (e) {
                    return self->Gone(Gone::kNoHost);
                }
                self->Connect(found);
            });
    }

    void Send(std::string text) {
        if (ended_) {
            return;
        }
        // Only one async_write may be in flight. A write starts here only when the queue was empty
        // and the channel is open; otherwise the running write's handler or the handshake picks
        // the text up. A deque keeps queue_.front() in place while more text is pushed behind it.
        queue_.push_back(std::move(text));
        if (open_ && queue_.size() == 1) {
            Write();
        }
    }

    void Close() {
        if (ended_) {
            return;
        }
        ended_ = true;
        // Once the channel is open, a close frame is sent and the read loop ends. Before that,
        // closing the TCP stream makes the pending connect or handshake fail. In both cases ended_
        // is already set, so Gone reports kClosedHere.
        if (open_) {
            ws_.async_close(websocket::close_code::normal,
                            [self = shared_from_this()](beast::error_code) {});
        } else {
            beast::get_lowest_layer(ws_).close();
        }
    }

    // The caller knows: it is told nothing more.
    void Drop() {
        ended_ = true;
        // The handlers still pending check these callbacks before calling them, so clearing both
        // is what keeps them silent.
        text_ = nullptr;
        gone_ = nullptr;
        beast::error_code ignored;
        beast::get_lowest_layer(ws_).socket().close(ignored);
    }

private:
    void Connect(const tcp::resolver::results_type& found) {
        // This deadline covers only the connect. Handshake lifts it and hands timing over to the
        // WebSocket's suggested client timeouts.
        beast::get_lowest_layer(ws_).expires_after(std::chrono::seconds(10));
        beast::get_lowest_layer(ws_).async_connect(
            found, [self = shared_from_this()](beast::error_code e, const tcp::endpoint&) {
                if (e) {
                    return self->Gone(Gone::kNoConnection);
                }
                self->Handshake();
            });
    }

    void Handshake() {
        beast::get_lowest_layer(ws_).expires_never();
        websocket::stream_base::timeout timeout =
            websocket::stream_base::timeout::suggested(beast::role_type::client);
        ws_.set_option(timeout);
        // An incoming message larger than this fails the read, which ends the connection as kLost.
        ws_.read_message_max(kLargestServerMessage);
        ws_.text(true);
        ws_.async_handshake(address_.host + ":" + address_.port, address_.path,
                            [self = shared_from_this()](beast::error_code e) {
                                if (e) {
                                    return self->Gone(Gone::kNoChannel);
                                }
                                // From here on Send writes directly. The flush covers the greeting
                                // and anything sent while connecting.
                                self->open_ = true;
                                if (!self->queue_.empty()) {
                                    self->Write();
                                }
                                self->Read();
                            });
    }

    void Read() {
        ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code e, std::size_t) {
            if (e) {
                // A close frame from the server reads as kClosedThere, and any other read failure
                // as kLost.
                return self->Gone(e == websocket::error::closed ? Gone::kClosedThere : Gone::kLost);
            }
            const std::string text = beast::buffers_to_string(self->buffer_.data());
            self->buffer_.consume(self->buffer_.size());
            // Messages that arrive after Close or Drop are still read but are not handed on.
            if (!self->ended_ && self->text_) {
                self->text_(text);
            }
            self->Read();
        });
    }

    void Write() {
        ws_.async_write(boost::asio::buffer(queue_.front()),
                        [self = shared_from_this()](beast::error_code e, std::size_t) {
                            if (e) {
                                return self->Gone(Gone::kLost);
                            }
                            // The text is popped only after its write completes, because the write
                            // reads from queue_.front() until then.
                            self->queue_.pop_front();
                            if (!self->queue_.empty()) {
                                self->Write();
                            }
                        });
    }

    void Gone(online::Gone why) {
        // Failures from resolving, connecting, the handshake, reads and writes can all arrive
        // here, and more than once; told_ lets only the first one through.
        if (told_) {
            return;
        }
        told_ = true;
        const bool asked = ended_;
        ended_ = true;
        beast::error_code ignored;
        beast::get_lowest_layer(ws_).socket().close(ignored);
        if (gone_) {
            gone_(asked ? Gone::kClosedHere : why);
        }
    }

    tcp::resolver resolver_;
    websocket::stream<beast::tcp_stream> ws_;
    ServerAddress address_;
    beast::flat_buffer buffer_;
    std::deque<std::string> queue_;
    OnText text_;
    OnGone gone_;
    bool open_ = false;
    bool ended_ = false;
    bool told_ = false;
};

VersusConnection::VersusConnection(boost::asio::io_context& io, ServerAddress address)
    : socket_(std::make_shared<Socket>(io, std::move(address))) {}

// Drop is used rather than Close because the owner is going away and no callback may reach it. The
// Socket itself lives on until its pending handlers finish.
VersusConnection::~VersusConnection() { socket_->Drop(); }

void VersusConnection::Open(std::string greeting, OnMessage message, OnGone gone) {
    socket_->Open(
        std::move(greeting),
        [message = std::move(message)](const std::string& text) {
            // Each text is parsed before it is delivered; text that is no server message arrives
            // as a ServerMessage with an empty type.
            message(ReadServerMessage(text));
        },
        std::move(gone));
}

void VersusConnection::OpenText(std::string greeting, OnText text, OnGone gone) {
    socket_->Open(std::move(greeting), std::move(text), std::move(gone));
}

void VersusConnection::Send(std::string text) { socket_->Send(std::move(text)); }

void VersusConnection::Close() { socket_->Close(); }

void VersusConnection::Drop() { socket_->Drop(); }

} // namespace pelloria::online
