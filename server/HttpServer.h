#pragma once

#include "server/HttpRequest.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

// A small HTTP/1.1 server: one thread waits on every connection at once and reads each request
// head within a time limit, so slow or idle clients cost a socket and a buffer, never a thread;
// the handlers run on a few workers, and answers that need nothing but memory are given on the
// waiting thread itself.

namespace pelloria::results {

struct HttpResponse {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers; // besides the length and date
    std::string contentType = "text/html; charset=utf-8";
    // The body's bytes and what keeps them alive until they are sent.
    std::shared_ptr<const void> owner;
    std::string_view body;

    static HttpResponse Text(int status, std::string text, std::string contentType);
};

struct HttpServerOptions {
    int workers = 4;
    // The whole request, head and body, must arrive within this from its first byte; a
    // connection kept open between requests may wait as long for the next one.
    std::chrono::milliseconds readTimeout{10000};
    std::chrono::milliseconds writeTimeout{10000};
    std::size_t largestHead = 16 * 1024;
    std::size_t largestBody = 64 * 1024;
    // The largest POST body kept for the handler (a recording); 0 takes no POST at all.
    std::size_t largestUpload = 0;
    std::size_t mostConnections = 16000;
    // Connections one IPv4 address or IPv6 /64 may hold at once, so that one sender cannot take
    // the room of all; 0 for no cap (behind a proxy every connection comes from the proxy).
    std::size_t connectionsPerNetwork = 64;
    // The bytes all connections may hold of requests not yet whole. Past it, a connection that
    // holds more than a usual request head is answered 503, so that many senders cannot take
    // memory without bound by each holding a large unfinished head.
    std::size_t mostBuffered = 32 * 1024 * 1024;
    // Requests waiting for a worker beyond this are answered 503 at once.
    std::size_t mostWaiting = 2048;
    int listenQueue = 4096;
};

class HttpServer {
public:
    // Runs on a worker; may take its time.
    using Handler = std::function<HttpResponse(const HttpRequest&)>;
    // Runs on the waiting thread and must not block: an answer, or nothing for the workers.
    using QuickHandler = std::function<std::optional<HttpResponse>(const HttpRequest&)>;

    HttpServer(Handler handler, QuickHandler quick, HttpServerOptions options = {});
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Port 0 takes a free one. Returns the port, or -1 when it cannot listen there.
    int Bind(const std::string& host, int port);
    // Serves until Stop; false when it could not.
    bool Run();
    // From any thread, at any time, also before Run.
    void Stop();

private:
    struct Connection;
    struct Job {
        std::uint64_t id;
        HttpRequest request;
    };
    using Clock = std::chrono::steady_clock;

    void Accept();
    // Tells a connection there is no room for it, and closes it.
    void TurnAway(int fd);
    std::optional<HttpResponse> Quickly(const HttpRequest& request);
    enum class Received { Drained, Full, Ended, Broken, OverBudget };
    Received Receive(Connection& connection);
    void OnReadable(Connection& connection);
    void ReadAgain();
    // Each returns false when it closed the connection.
    bool TakeRequests(Connection& connection);
    bool Answer(Connection& connection, HttpResponse response, bool head);
    bool Refuse(Connection& connection, int status);
    // Sends what it can; true and Reading again once all is sent on a kept connection.
    bool Write(Connection& connection);
    void Close(std::uint64_t id);
    void CollectFinished();
    void DropLate(Clock::time_point now);
    void Work();
    const std::string& Date();

    Handler handler_;
    QuickHandler quick_;
    const HttpServerOptions options_;
    int listener_ = -1;
    int epoll_ = -1;
    int wake_ = -1; // an eventfd: stop, or finished work
    std::unordered_map<std::uint64_t, std::unique_ptr<Connection>> connections_;
    std::unordered_map<std::string, std::size_t> perNetwork_;
    std::size_t buffered_ = 0; // the capacity of every connection's received bytes
    // Connections that stopped reading with bytes left in the socket: they get no new edge, so
    // they are read again after the others have had their turn.
    std::vector<std::uint64_t> readAgain_;
    std::uint64_t nextId_ = 1;
    std::string date_;
    std::time_t dateOf_ = 0;

    std::mutex jobsMutex_;
    std::condition_variable jobsReady_;
    std::deque<Job> jobs_;
    struct Finished {
        std::uint64_t id;
        HttpResponse response;
        bool head;
    };
    std::vector<Finished> finished_;
    bool stopping_ = false;
    std::atomic<bool> stop_ = false;
    std::vector<std::thread> workers_;
};

} // namespace pelloria::results
