/*
 * Accepts WebSocket connections on one io_context and gives each a Session, which passes its text
 * messages to the lobby and writes the lobby's replies back in order. Each session keeps at most
 * one read and one write outstanding, and the shared_ptr captured by each handler keeps it alive
 * until the last one completes. Match records and the recount of standings run on a one-thread
 * pool, and their results are posted back to io_ so that the lobby and its tally are touched from
 * io_'s thread.
 */
#include "server/VersusChannel.h"

#include "online/MatchRecord.h"
#include "online/VersusProtocol.h"
#include "server/Pages.h"

#include <boost/asio/ip/address.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <chrono>
#include <deque>
#include <iostream>
#include <memory>
#include <random>

namespace pelloria::results {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = boost::asio::ip::tcp;

// One client's connection: reads its messages into the lobby one at a time, writes what the
// lobby sends in order.
class VersusChannel::Session : public VersusPeer, public std::enable_shared_from_this<Session> {
public:
    Session(tcp::socket socket, VersusChannel& channel)
        : channel_(channel), ws_(std::move(socket)) {
        // Counted from construction, before the handshake, so a connection still greeting already
        // counts against mostConnections; the destructor's decrement pairs with it.
        ++channel_.connections_;
    }
    ~Session() override { --channel_.connections_; }

    void Open() {
        websocket::stream_base::timeout timeout{};
        timeout.handshake_timeout = std::chrono::seconds(channel_.options_.greetSeconds);
        timeout.idle_timeout = std::chrono::seconds(channel_.options_.idleSeconds);
        timeout.keep_alive_pings = true;
        ws_.set_option(timeout);
        // A larger message fails the read, which ends the session through Gone.
        ws_.read_message_max(online::kLargestMessage);
        ws_.text(true);
        // Only after a successful handshake do Send and Dismiss act and does reading start; a
        // failed handshake leaves no handler holding self, so the session is destroyed.
        ws_.async_accept([self = shared_from_this()](beast::error_code e) {
            if (!e) {
                self->open_ = true;
                self->Read();
            }
        });
    }

    void Send(std::string message) override {
        if (!open_ || dismissed_) {
            return;
        }
        queue_.push_back(std::move(message));
        // Only when the queue was empty is no write in flight; otherwise the running Write chain
        // reaches this message, which keeps the order and one write at a time.
        if (queue_.size() == 1) {
            Write();
        }
    }

    void Dismiss(const std::string& why) override {
        if (dismissed_ || !open_) {
            return;
        }
        // The error is queued before dismissed_ is set, because Send refuses anything once it is.
        if (!why.empty()) {
            Send(online::WriteError(why));
        }
        dismissed_ = true;
        // With writes still queued, Write's completion closes the connection after the last of
        // them.
        if (queue_.empty()) {
            // Later, so that the lobby does not hear of it while it is dismissing.
            boost::asio::post(ws_.get_executor(), [self = shared_from_this()] { self->Close(); });
        }
    }

private:
    void Read() {
        ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code e, std::size_t) {
            if (e) {
                self->Gone();
                return;
            }
            if (self->dismissed_) {
                return; // waits for its close
            }
            // The whole message is copied out and the buffer emptied, so the next read starts on
            // an empty buffer.
            const std::string text = beast::buffers_to_string(self->buffer_.data());
            self->buffer_.consume(self->buffer_.size());
            if (!self->ws_.got_text()) {
                self->Dismiss("a message that is not text");
            } else {
                self->channel_.lobby_.Receive(self, text);
            }
            // The lobby may have dismissed this session inside Receive; then no further read is
            // started.
            if (!self->dismissed_) {
                self->Read();
            }
        });
    }

    void Write() {
        // The message stays at the front of the deque until its write completes; appending to a
        // deque keeps references to its elements valid, so Send may push meanwhile.
        ws_.async_write(boost::asio::buffer(queue_.front()),
                        [self = shared_from_this()](beast::error_code e, std::size_t) {
                            if (e) {
                                self->Gone();
                                return;
                            }
                            self->queue_.pop_front();
                            if (!self->queue_.empty()) {
                                self->Write();
                            } else if (self->dismissed_) {
                                self->Close();
                            }
                        });
    }

    void Close() {
        // The lobby hears of the close first, then the close frame goes out with policy_error; its
        // outcome is ignored.
        Gone();
        ws_.async_close(websocket::close_code::policy_error,
                        [self = shared_from_this()](beast::error_code) {});
    }

    // Tells the lobby once; the match goes on without this connection.
    void Gone() {
        // gone_ makes a failed read and a failed write report at most once between them.
        if (!gone_) {
            gone_ = true;
            channel_.lobby_.Closed(this);
        }
    }

    VersusChannel& channel_;
    websocket::stream<beast::tcp_stream> ws_;
    beast::flat_buffer buffer_;
    std::deque<std::string> queue_;
    bool open_ = false;
    bool dismissed_ = false;
    bool gone_ = false;
};

VersusChannel::VersusChannel(VersusChannelOptions options)
    : options_(options), acceptor_(io_), lobby_(io_, {options.speed, options.turnSeconds}),
      tally_(io_) {}

VersusChannel::~VersusChannel() {
    records_.join(); // every record of an ended match is written
}

void VersusChannel::KeepRecords(ResultStore& store) {
    lobby_.KeepRecordsWith([this, &store](std::string record, OnlineMatch::Kept kept) {
        static constexpr char kHex[] = "0123456789abcdef";
        std::random_device entropy;
        std::string id;
        // The id is 32 hex digits from four 32-bit words, lowest nibble first: a word 0x0000001F
        // writes f1000000.
        for (int word = 0; word < 4; ++word) {
            const std::uint32_t bits = entropy();
            for (int nibble = 0; nibble < 8; ++nibble) {
                id += kHex[(bits >> (4 * nibble)) & 15];
            }
        }
        const auto finished = std::chrono::duration_cast<std::chrono::seconds>(
                                  std::chrono::system_clock::now().time_since_epoch())
                                  .count();
        // The store is written on the pool thread; kept is then posted back to io_ with the
        // record's path, or with an empty path when the write threw.
        boost::asio::post(records_, [this, &store, id, finished, record = std::move(record),
                                     kept = std::move(kept)] {
            std::string path = std::string(kMatchRecordPath) + id;
            try {
                store.AddMatchRecord(id, finished, record);
            } catch (const std::exception& e) {
                std::cerr << "pelloria-results: the record of a match is lost: " << e.what()
                          << "\n";
                path.clear();
            }
            boost::asio::post(io_, [kept, path] { kept(path); });
        });
    });
    CountRecords(store);
}

void VersusChannel::CountRecords(ResultStore& store) {
    boost::asio::post(records_, [this, &store] {
        try {
            auto standings = VersusStandings(store.LatestMatchRecords(kVersusMatchesCounted));
            boost::asio::post(io_, [this, standings = std::move(standings)] {
                lobby_.Tally().Replace(standings);
            });
        } catch (const std::exception& e) {
            std::cerr << "pelloria-results: the Versus records cannot be counted: " << e.what()
                      << "\n";
        }
    });
    if (!shared_) {
        return; // every match that counts ends here, and is counted as it ends
    }
    // The other servers' matches count too, a while after they end.
    tally_.expires_after(kRecountEvery);
    // Re-armed on each count while shared, so the standings are recounted every kRecountEvery; a
    // cancelled wait ends the cycle.
    tally_.async_wait([this, &store](beast::error_code e) {
        if (!e) {
            CountRecords(store);
        }
    });
}

int VersusChannel::Bind(const std::string& host, int port) {
    beast::error_code e;
    tcp::resolver resolver(io_);
    // numeric_service takes the port as a number and passive asks for an address to listen on;
    // only the first endpoint found is used.
    const auto found = resolver.resolve(host, std::to_string(port),
                                        tcp::resolver::numeric_service | tcp::resolver::passive, e);
    if (e || found.empty()) {
        return -1;
    }
    const tcp::endpoint endpoint = found.begin()->endpoint();
    acceptor_.open(endpoint.protocol(), e);
    if (!e) {
        acceptor_.set_option(tcp::acceptor::reuse_address(true), e);
    }
    if (!e) {
        acceptor_.bind(endpoint, e);
    }
    if (!e) {
        acceptor_.listen(boost::asio::socket_base::max_listen_connections, e);
    }
    if (e) {
        return -1;
    }
    return acceptor_.local_endpoint().port();
}

void VersusChannel::Run() {
    // Accept is armed before run so that io_ has work and does not return at once.
    Accept();
    io_.run();
}

void VersusChannel::Stop() { io_.stop(); }

void VersusChannel::Accept() {
    acceptor_.async_accept([this](beast::error_code e, tcp::socket socket) {
        // operation_aborted means the acceptor was cancelled or closed and ends the loop; any
        // other error just waits for the next connection.
        if (e == boost::asio::error::operation_aborted) {
            return;
        }
        if (!e) {
            // Past mostConnections the socket is closed at once, without a handshake.
            if (connections_ >= options_.mostConnections) {
                socket.close(e);
            } else {
                std::make_shared<Session>(std::move(socket), *this)->Open();
            }
        }
        Accept();
    });
}

} // namespace pelloria::results
