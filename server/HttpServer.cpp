/*
 * Serves HTTP/1.x over non-blocking sockets, with one event loop and a pool of worker threads. The
 * thread in Run owns every connection: it accepts, reads through edge-triggered epoll, parses
 * heads and answers at once what the quick handler can. Other requests go onto jobs_ for Work,
 * which calls the handler, leaves the response in finished_ and wakes the loop through the
 * eventfd. A connection moves from Reading to Working to Writing and back to Reading, or is
 * closed. Limits on connections per network, buffered bytes, queued jobs, head and body sizes and
 * deadlines turn excess into refusals or closed sockets.
 */
#include "server/HttpServer.h"

#include "server/Network.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

namespace pelloria::results {

namespace {

// These are epoll tags: the listener and the eventfd use these two values and each connection is
// tagged with its id, so a connection id equal to either would be dispatched as them.
constexpr std::uint64_t kListenerTag = 0;
constexpr std::uint64_t kWakeTag = ~std::uint64_t{0};
constexpr int kTickMs = 200; // how often late connections are looked for
constexpr int kSendBuffer = 512 * 1024;
// What a browser's request head commonly takes; such heads are read even past the budget.
constexpr std::size_t kUsualHead = 2048;

// Gives reason phrases for the statuses sent here; any other status still goes out, with
// "Unknown".
const char* Reason(int status) {
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 413: return "Content Too Large";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    default: return "Unknown";
    }
}

// Gives the text form of the peer's IPv4 or IPv6 address; any other family leaves it empty.
std::string AddressOf(const sockaddr_storage& address) {
    char text[INET6_ADDRSTRLEN] = "";
    if (address.ss_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address).sin_addr, text,
                  sizeof text);
    } else if (address.ss_family == AF_INET6) {
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(address).sin6_addr, text,
                  sizeof text);
    }
    return text;
}

// The body's length from Content-Length, -1 when it cannot be read, -2 for a chunked body.
long long BodyLength(const HttpRequest& request) {
    // Any Transfer-Encoding line, whatever its value, counts as chunked, and TakeRequests answers
    // it with 501.
    if (!request.Header("transfer-encoding").empty()) {
        return -2;
    }
    const auto lines = request.HeaderLines("content-length");
    if (lines.empty()) {
        return 0;
    }
    long long length = 0;
    // Every Content-Length line must be at most 12 digits and equal to the first, so "10" twice
    // gives 10 but "10" with "010" gives -1. Twelve digits keep the value below 10^12, far inside
    // long long.
    for (const std::string& line : lines) {
        if (line.empty() || line.size() > 12 ||
            line.find_first_not_of("0123456789") != std::string::npos || (line != lines[0])) {
            return -1;
        }
    }
    for (char c : lines[0]) {
        length = length * 10 + (c - '0');
    }
    return length;
}

} // namespace

// Holds per-socket state, owned by connections_ and used only on the event loop's thread; workers
// see only the request moved into their job.
struct HttpServer::Connection {
    int socket = -1;
    std::uint64_t id = 0;
    std::string remote;
    std::string network; // as counted in perNetwork_
    enum class State { Reading, Working, Writing } state = State::Reading;
    // Holds bytes read but not yet used; its capacity, not its size, is counted in buffered_.
    std::string received;
    std::size_t bodyLeft = 0; // bytes of a request body still to skip
    bool keepAlive = true;
    bool http10 = false; // the request being answered is HTTP/1.0
    // head holds the answer's status line and headers, body points into memory that owner keeps
    // alive, and sent counts the bytes of both written so far.
    std::string head;
    std::shared_ptr<const void> owner;
    std::string_view body;
    std::size_t sent = 0;
    // This is the read deadline while Reading and the write deadline while Writing; DropLate
    // ignores it while Working.
    Clock::time_point deadline;
    bool ended = false; // the client has sent all it will send
};

// The text is moved into a shared string and body views it. Moving or copying the response moves
// only the pointer, so the view stays valid while any owner holds the string.
HttpResponse HttpResponse::Text(int status, std::string text, std::string contentType) {
    HttpResponse response;
    response.status = status;
    response.contentType = std::move(contentType);
    auto owned = std::make_shared<const std::string>(std::move(text));
    response.body = *owned;
    response.owner = std::move(owned);
    return response;
}

// Creates the epoll set and the eventfd and registers the eventfd; a failure leaves a -1
// descriptor, which Run checks before it starts.
HttpServer::HttpServer(Handler handler, QuickHandler quick, HttpServerOptions options)
    : handler_(std::move(handler)), quick_(std::move(quick)), options_(options) {
    epoll_ = epoll_create1(EPOLL_CLOEXEC);
    wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    epoll_event event{EPOLLIN, {.u64 = kWakeTag}};
    epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &event);
}

// Only the three server descriptors are closed here; connection sockets are closed when Run ends.
HttpServer::~HttpServer() {
    for (int fd : {listener_, epoll_, wake_}) {
        if (fd >= 0) {
            close(fd);
        }
    }
}

// Resolves host for listening, tries each result until one binds and listens, and returns the port
// actually bound, which differs from the argument when port 0 lets the system choose. Returns -1
// when nothing binds; Run refuses to start without a listener.
int HttpServer::Bind(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) {
        return -1;
    }
    // The loop stops at the first address that works, because listener_ is then no longer
    // negative.
    for (addrinfo* each = found; each && listener_ < 0; each = each->ai_next) {
        const int fd = socket(each->ai_family, each->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                              each->ai_protocol);
        // Reuse of the address lets a restarted server listen at once; sharing the port is not
        // asked for, so a second server cannot start beside the first without a word.
        int yes = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (fd >= 0 && bind(fd, each->ai_addr, each->ai_addrlen) == 0 &&
            listen(fd, options_.listenQueue) == 0) {
            listener_ = fd;
        } else if (fd >= 0) {
            close(fd);
        }
    }
    freeaddrinfo(found);
    if (listener_ < 0) {
        return -1;
    }
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    // getsockname gives the bound port in network byte order, and ntohs turns it back.
    return ntohs(address.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(address).sin6_port
                                               : reinterpret_cast<sockaddr_in&>(address).sin_port);
}

void HttpServer::Stop() {
    // Sets stop_, then writes to the eventfd so that a blocked epoll_wait returns and the loop
    // tests stop_ at once instead of after up to kTickMs.
    stop_ = true;
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = write(wake_, &one, sizeof one);
}

// Runs the event loop on the calling thread until Stop, and returns false at once if Bind did not
// succeed or setup failed. The workers start here and are joined before it returns.
bool HttpServer::Run() {
    if (listener_ < 0 || epoll_ < 0 || wake_ < 0) {
        return false;
    }
    // The listener has no EPOLLET, so it is level-triggered; Accept takes every pending connection
    // anyway.
    epoll_event listening{EPOLLIN, {.u64 = kListenerTag}};
    epoll_ctl(epoll_, EPOLL_CTL_ADD, listener_, &listening);
    stopping_ = false;
    for (int i = 0; i < options_.workers; ++i) {
        workers_.emplace_back([this] { Work(); });
    }
    std::vector<epoll_event> events(256);
    auto nextLook = Clock::now();
    while (!stop_) {
        const int ready = epoll_wait(epoll_, events.data(), static_cast<int>(events.size()),
                                     readAgain_.empty() ? kTickMs : 0);
        for (int i = 0; i < ready; ++i) {
            const std::uint64_t tag = events[i].data.u64;
            if (tag == kListenerTag) {
                Accept();
            } else if (tag == kWakeTag) {
                std::uint64_t count;
                [[maybe_unused]] const auto read = ::read(wake_, &count, sizeof count);
                CollectFinished();
            } else if (const auto found = connections_.find(tag); found != connections_.end()) {
                Connection& connection = *found->second;
                // Events for an id no longer in connections_ are stale and are ignored. A Working
                // connection is not read, so pipelined bytes stay in the socket until its answer
                // has been written.
                if (connection.state == Connection::State::Writing) {
                    if (Write(connection) && connection.state == Connection::State::Reading) {
                        OnReadable(connection); // what came meanwhile has no edge of its own
                    }
                } else if (connection.state == Connection::State::Reading) {
                    OnReadable(connection);
                } else if (events[i].events & (EPOLLERR | EPOLLHUP)) {
                    Close(tag); // reset while its answer was being made
                }
            }
        }
        // Retries connections whose read stopped at Received::Full; then, at most once every
        // kTickMs, it closes those past their deadline.
        ReadAgain();
        if (const auto now = Clock::now(); now >= nextLook) {
            DropLate(now);
            nextLook = now + std::chrono::milliseconds(kTickMs);
        }
    }
    {
        // Queued jobs are dropped and the workers are told to stop; a worker busy in the handler
        // finishes first, and its response stays in finished_ uncollected.
        std::lock_guard lock(jobsMutex_);
        stopping_ = true;
        jobs_.clear();
    }
    jobsReady_.notify_all();
    for (auto& worker : workers_) {
        worker.join();
    }
    workers_.clear();
    // Every connection is closed, the counters are reset and the listener is taken off the epoll
    // set, so nothing of this run stays polled.
    for (auto& [id, connection] : connections_) {
        close(connection->socket);
    }
    connections_.clear();
    perNetwork_.clear();
    readAgain_.clear();
    buffered_ = 0;
    epoll_ctl(epoll_, EPOLL_CTL_DEL, listener_, nullptr);
    return true;
}

// Asks the quick handler on the loop thread; no quick handler, an empty answer or an exception all
// pass the request on to a worker.
std::optional<HttpResponse> HttpServer::Quickly(const HttpRequest& request) {
    try {
        return quick_ ? quick_(request) : std::nullopt;
    } catch (...) {
        return std::nullopt; // a worker tries again, and answers for a failure
    }
}

void HttpServer::Accept() {
    for (;;) {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        const int fd = accept4(listener_, reinterpret_cast<sockaddr*>(&address), &length,
                               SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            return; // none left, or out of descriptors: the queue keeps them until later
        }
        std::string remote = AddressOf(address);
        std::string network = NetworkOf(remote);
        // A connection over mostConnections in total, or over connectionsPerNetwork from one
        // network, gets a 503 and is closed at once; a per-network limit of 0 turns that check
        // off.
        const auto counted = perNetwork_.find(network);
        const std::size_t held = counted == perNetwork_.end() ? 0 : counted->second;
        if (connections_.size() >= options_.mostConnections ||
            (options_.connectionsPerNetwork > 0 && held >= options_.connectionsPerNetwork)) {
            TurnAway(fd);
            continue;
        }
        // The count is raised only for connections that are kept; Close lowers it and erases the
        // entry at zero.
        ++perNetwork_[network];
        int yes = 1;
        // Head and body go out in one write; without this a reply could wait for an ack.
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        // Room for the largest page at once, so that most answers take one call.
        int room = kSendBuffer;
        setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &room, sizeof room);
        auto connection = std::make_unique<Connection>();
        connection->socket = fd;
        // ids index connections_ and tag epoll events, and each new connection takes the next one,
        // so a late event or a finished job for a closed connection finds nothing.
        connection->id = nextId_++;
        connection->remote = std::move(remote);
        connection->network = std::move(network);
        // The first request must arrive within readTimeout, which DropLate checks.
        connection->deadline = Clock::now() + options_.readTimeout;
        Connection& added = *connection;
        connections_.emplace(added.id, std::move(connection));
        // Edge-triggered for reading and writing from the start: every state reads or writes
        // until the socket says wait, and nothing is changed in the set between requests.
        epoll_event event{EPOLLIN | EPOLLOUT | EPOLLET, {.u64 = added.id}};
        epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &event);
    }
}

// Refuses a connection without adding it to connections_: one non-blocking read of up to 4096
// bytes, one non-blocking send of a 503, then close.
void HttpServer::TurnAway(int fd) {
    // What the client sent already is read first: closing on unread bytes would reset the
    // connection, and the answer could be lost with it.
    char scratch[4096];
    [[maybe_unused]] const auto read = recv(fd, scratch, sizeof scratch, MSG_DONTWAIT);
    static constexpr std::string_view kBody = "Too many connections from your network.\n";
    const std::string answer = "HTTP/1.1 503 Service Unavailable\r\nDate: " + Date() +
                               "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " +
                               std::to_string(kBody.size()) +
                               "\r\nRetry-After: 10\r\nConnection: close\r\n\r\n" +
                               std::string(kBody);
    // A new connection's send buffer is empty: the few bytes go at once or not at all.
    [[maybe_unused]] const auto sent =
        send(fd, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    close(fd);
}

// Reads until the socket would block, as edge-triggered epoll requires, appending to received and
// adding any growth of its capacity to buffered_. It stops early with OverBudget when the server
// holds more than mostBuffered and this connection more than kUsualHead. It also stops early with
// Full when one connection holds more than the largest head plus the largest body; bytes left in
// the socket then get no new edge.
HttpServer::Received HttpServer::Receive(Connection& connection) {
    char buffer[16 * 1024];
    for (;;) {
        const ssize_t got = recv(connection.socket, buffer, sizeof buffer, 0);
        if (got > 0) {
            const std::size_t had = connection.received.capacity();
            connection.received.append(buffer, static_cast<std::size_t>(got));
            buffered_ += connection.received.capacity() - had;
            if (buffered_ > options_.mostBuffered && connection.received.size() > kUsualHead) {
                return Received::OverBudget;
            }
            if (connection.received.size() >
                options_.largestHead + std::max(options_.largestBody, options_.largestUpload)) {
                return Received::Full;
            }
        } else if (got == 0) {
            // A client that sent its request and shut its side still gets the answer.
            connection.ended = true;
            return Received::Ended;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            return Received::Drained;
        } else if (errno != EINTR) {
            // EINTR retries; any other error makes OnReadable close the connection.
            return Received::Broken;
        }
    }
}

void HttpServer::OnReadable(Connection& connection) {
    const Received received = Receive(connection);
    if (received == Received::Broken) {
        Close(connection.id);
        return;
    }
    if (received == Received::OverBudget) {
        Refuse(connection, 503);
        return;
    }
    // false means the connection was closed and destroyed, so it must not be touched after this.
    if (!TakeRequests(connection)) {
        return;
    }
    if (connection.state == Connection::State::Reading && connection.received.empty() &&
        connection.received.capacity() > kUsualHead) {
        // An idle connection holds no large buffer.
        buffered_ -= connection.received.capacity();
        std::string().swap(connection.received);
    }
    // After Full, unread bytes may sit in the socket with no edge to come, so the connection is
    // read again in this loop pass.
    if (received == Received::Full && connection.state == Connection::State::Reading) {
        readAgain_.push_back(connection.id);
    } else if (connection.ended) {
        if (connection.state == Connection::State::Reading) {
            Close(connection.id);
        } else {
            connection.keepAlive = false;
        }
    }
}

// The list is swapped out first, because OnReadable can push the same id back.
void HttpServer::ReadAgain() {
    std::vector<std::uint64_t> waiting;
    waiting.swap(readAgain_);
    for (std::uint64_t id : waiting) {
        if (const auto found = connections_.find(id);
            found != connections_.end() && found->second->state == Connection::State::Reading) {
            OnReadable(*found->second);
        }
    }
}

// Takes requests one after another from received while the connection stays Reading, so quickly
// answered pipelined requests follow each other. It stops on an incomplete head, a queued job or a
// closed connection, and returns false only when the connection no longer exists.
bool HttpServer::TakeRequests(Connection& connection) {
    while (connection.state == Connection::State::Reading) {
        // Body bytes of the previous request are dropped first; if not all of them have arrived,
        // nothing more can be taken yet.
        if (connection.bodyLeft > 0) {
            const std::size_t skipped = std::min(connection.bodyLeft, connection.received.size());
            connection.received.erase(0, skipped);
            connection.bodyLeft -= skipped;
            if (connection.bodyLeft > 0) {
                return true;
            }
        }
        const std::size_t length = HeadLength(connection.received);
        // An incomplete head that already holds more than largestHead, or a complete head longer
        // than that, is refused with 431; otherwise more bytes are awaited.
        if (length == 0 || length > options_.largestHead) {
            if (length > options_.largestHead ||
                connection.received.size() > options_.largestHead) {
                return Refuse(connection, 431);
            }
            return true;
        }
        auto parsed = ParseHead(std::string_view(connection.received).substr(0, length));
        if (auto* error = std::get_if<HeadError>(&parsed)) {
            return Refuse(connection, error->status);
        }
        HttpRequest& request = std::get<HttpRequest>(parsed);
        const bool upload = request.method == "POST" && options_.largestUpload > 0;
        const long long body = BodyLength(request);
        const std::size_t largest = upload ? options_.largestUpload : options_.largestBody;
        if (body < 0 || body > static_cast<long long>(largest)) {
            // -2 (chunked) gives 501, -1 (an unreadable length) gives 400, and a length over the
            // limit gives 413.
            return Refuse(connection, body == -2 ? 501 : body == -1 ? 400 : 413);
        }
        if (upload) {
            // The handler needs the whole body: the head is read again once it is all here,
            // within the request's own deadline.
            if (connection.received.size() - length < static_cast<std::size_t>(body)) {
                return true;
            }
            request.body = connection.received.substr(length, static_cast<std::size_t>(body));
            // This erase and the head's erase below drop head and body together by count: with a
            // 100-byte head and a 20-byte body, 20 and then 100 bytes go, 120 in all.
            connection.received.erase(0, static_cast<std::size_t>(body));
        }
        connection.received.erase(0, length);
        request.remoteAddress = connection.remote;
        // Keep-alive and version are taken per request, since Answer writes the Connection header
        // from them.
        connection.keepAlive = request.KeepAlive();
        connection.http10 = request.minorVersion == 0;
        // Other requests are answered from their address alone; a body is read and dropped.
        connection.bodyLeft = upload ? 0 : static_cast<std::size_t>(body);
        if (connection.bodyLeft > connection.received.size()) {
            // The rest of the body is awaited with the request's own deadline; the answer
            // waits for it so that the next request starts where this one ends.
            connection.bodyLeft -= connection.received.size();
            connection.received.clear();
            connection.keepAlive = false;
        } else {
            // The whole body is here, so it is dropped now. With 30 bytes received after the head
            // and a body of 10, 10 bytes go and 20 are left for the next request.
            connection.received.erase(0, connection.bodyLeft);
            connection.bodyLeft = 0;
        }
        // HEAD is handled like GET, and Answer drops the body.
        const bool head = request.method == "HEAD";
        if (request.method != "GET" && !head && !upload) {
            HttpResponse refused =
                HttpResponse::Text(405, "Only GET is served here.\n", "text/plain; charset=utf-8");
            // Allow lists POST only when uploads are taken.
            refused.headers.emplace_back("Allow", options_.largestUpload > 0 ? "GET, HEAD, POST"
                                                                             : "GET, HEAD");
            return Answer(connection, std::move(refused), false);
        }
        // A quick answer is written at once; if it went out whole and the connection is kept, the
        // loop goes on to the next pipelined request.
        if (auto answer = Quickly(request)) {
            if (!Answer(connection, std::move(*answer), head)) {
                return false;
            }
            continue;
        }
        {
            // A job holds the id, not the connection; when mostWaiting jobs are already queued,
            // the request gets a 503 instead.
            std::lock_guard lock(jobsMutex_);
            if (jobs_.size() < options_.mostWaiting) {
                jobs_.push_back({connection.id, std::move(request)});
                connection.state = Connection::State::Working;
            }
        }
        if (connection.state != Connection::State::Working) {
            return Refuse(connection, 503);
        }
        // One worker is woken after the lock is released, and the connection stays Working until
        // CollectFinished answers it.
        jobsReady_.notify_one();
        return true;
    }
    return true;
}

// Every refusal closes the connection after its answer; the body is the reason phrase and a line
// break.
bool HttpServer::Refuse(Connection& connection, int status) {
    connection.keepAlive = false;
    HttpResponse refused =
        HttpResponse::Text(status, std::string(Reason(status)) + "\n", "text/plain; charset=utf-8");
    if (status == 503) {
        refused.headers.emplace_back("Retry-After", "10");
    }
    return Answer(connection, std::move(refused), false);
}

// Rebuilds the Date text at most once a second, from UTC, in the fixed format HTTP dates use; the
// returned reference is a member that later calls overwrite.
const std::string& HttpServer::Date() {
    const std::time_t now = std::time(nullptr);
    if (now != dateOf_) {
        std::tm parts{};
        gmtime_r(&now, &parts);
        char text[64];
        std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &parts);
        date_ = text;
        dateOf_ = now;
    }
    return date_;
}

// Builds the head into connection.head, keeps the body's owner so that the view stays valid,
// switches to Writing with the write deadline and starts writing. Content-Length is the body's
// size even for HEAD, which then sends no body, so it reports what GET would send. Returns false
// when Write closed the connection.
bool HttpServer::Answer(Connection& connection, HttpResponse response, bool head) {
    std::string& out = connection.head;
    out = "HTTP/1.1 " + std::to_string(response.status) + " " + Reason(response.status) +
          "\r\nDate: " + Date() + "\r\nContent-Type: " + response.contentType +
          "\r\nContent-Length: " + std::to_string(response.body.size()) + "\r\n";
    for (const auto& [name, value] : response.headers) {
        out += name + ": " + value + "\r\n";
    }
    // HTTP/1.0 closes after each answer unless the answer says it is kept.
    out += !connection.keepAlive ? "Connection: close\r\n\r\n"
           : connection.http10   ? "Connection: keep-alive\r\n\r\n"
                                 : "\r\n";
    connection.owner = head ? nullptr : std::move(response.owner);
    connection.body = head ? std::string_view() : response.body;
    connection.sent = 0;
    connection.state = Connection::State::Writing;
    connection.deadline = Clock::now() + options_.writeTimeout;
    return Write(connection);
}

// Sends the head and the rest of the body in one sendmsg of up to two parts, with sent counting
// across both. With a head of 200 and a body of 1000, sent 150 sends the last 50 head bytes and
// the whole body; sent 250 sends the body from its 50th byte on. MSG_NOSIGNAL turns a closed peer
// into an error instead of SIGPIPE.
bool HttpServer::Write(Connection& connection) {
    const std::size_t total = connection.head.size() + connection.body.size();
    while (connection.sent < total) {
        iovec parts[2];
        int count = 0;
        if (connection.sent < connection.head.size()) {
            parts[count++] = {connection.head.data() + connection.sent,
                              connection.head.size() - connection.sent};
        }
        const std::size_t bodySent =
            connection.sent > connection.head.size() ? connection.sent - connection.head.size() : 0;
        if (bodySent < connection.body.size()) {
            parts[count++] = {const_cast<char*>(connection.body.data()) + bodySent,
                              connection.body.size() - bodySent};
        }
        msghdr message{};
        message.msg_iov = parts;
        message.msg_iovlen = count;
        const ssize_t wrote = sendmsg(connection.socket, &message, MSG_NOSIGNAL);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return true; // the next edge of writable goes on
        }
        if (wrote <= 0) {
            Close(connection.id);
            return false;
        }
        connection.sent += static_cast<std::size_t>(wrote);
    }
    // Once everything is out, a connection that is not kept is closed; a kept one frees the answer
    // and goes back to Reading with a fresh read deadline.
    if (!connection.keepAlive) {
        Close(connection.id);
        return false;
    }
    connection.owner.reset();
    connection.body = {};
    connection.head.clear();
    connection.state = Connection::State::Reading;
    connection.deadline = Clock::now() + options_.readTimeout;
    return true;
}

// Closing the descriptor ends its epoll registration; the buffer's capacity comes off buffered_
// and the network's count goes down. An unknown id is ignored, so a second Close for one id does
// nothing.
void HttpServer::Close(std::uint64_t id) {
    const auto found = connections_.find(id);
    if (found == connections_.end()) {
        return;
    }
    close(found->second->socket); // closing also takes it off the epoll set
    buffered_ -= found->second->received.capacity();
    if (const auto counted = perNetwork_.find(found->second->network);
        counted != perNetwork_.end() && --counted->second == 0) {
        perNetwork_.erase(counted);
    }
    connections_.erase(found);
}

// Runs on the loop thread after the eventfd fires: results are swapped out under the lock and
// answered outside it, and a result whose connection was closed meanwhile is dropped.
void HttpServer::CollectFinished() {
    std::vector<Finished> finished;
    {
        std::lock_guard lock(jobsMutex_);
        finished.swap(finished_);
    }
    for (auto& [id, response, head] : finished) {
        const auto found = connections_.find(id);
        if (found == connections_.end()) {
            continue;
        }
        Connection& connection = *found->second;
        // A client may have sent its next request already, while its edge went unheard.
        if (Answer(connection, std::move(response), head) &&
            connection.state == Connection::State::Reading) {
            OnReadable(connection);
        }
    }
}

void HttpServer::DropLate(Clock::time_point now) {
    // Ids are gathered first because Close erases from connections_. Working connections are
    // exempt, since their deadline is not renewed while a worker holds the request.
    std::vector<std::uint64_t> late;
    for (const auto& [id, connection] : connections_) {
        if (connection->state != Connection::State::Working && now >= connection->deadline) {
            late.push_back(id);
        }
    }
    for (std::uint64_t id : late) {
        Close(id);
    }
}

// Takes the oldest job, runs the handler without the lock, and hands back the response along with
// whether the request was HEAD; a handler's exception becomes a 500. Each result adds 1 to the
// eventfd counter, so one wakeup may collect several results.
void HttpServer::Work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(jobsMutex_);
            jobsReady_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
            // On stopping, a worker returns even when jobs remain; Run has already cleared them.
            if (stopping_) {
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        HttpResponse response;
        try {
            response = handler_(job.request);
        } catch (...) {
            response =
                HttpResponse::Text(500, "Internal Server Error\n", "text/plain; charset=utf-8");
        }
        {
            std::lock_guard lock(jobsMutex_);
            finished_.push_back({job.id, std::move(response), job.request.method == "HEAD"});
        }
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = write(wake_, &one, sizeof one);
    }
}

} // namespace pelloria::results
