#pragma once

#include "game/LevelPack.h"
#include "server/HttpServer.h"
#include "server/PageBody.h"
#include "server/Pages.h"
#include "server/RateLimiter.h"
#include "server/ResultStore.h"
#include "server/SeedTickets.h"
#include "server/StoreWriter.h"

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// The HTTP side: takes the game's submissions, shows the lists.

namespace pelloria::results {

struct ServerOptions {
    int submissionsPerMinute = 5; // per IPv4 address or IPv6 /64; 0 for no limit
    bool trustForwarded = false;  // behind a reverse proxy: the sender is in X-Forwarded-For
    // Rows stored by other servers on the same database show after this long at most.
    std::chrono::milliseconds keepPages{2000};
    // A page is made afresh at most this often however many rows come in, so that views stay
    // cheap under a stream of submissions; a new row shows this late at most.
    std::chrono::milliseconds remakeEvery{250};
    // How long replaying one sent recording may keep a worker; a recording that needs more is
    // refused. Real games take a few milliseconds.
    std::chrono::milliseconds checkBudget{2000};
    HttpServerOptions http = {};
    int seedsPerMinute = 60; // per IPv4 address or IPv6 /64, for the seeds games start from
    // The level packs whose levels the puzzle pages list with their best results.
    std::vector<LevelPack> levelPacks = {};
};

class ResultServer {
public:
    ResultServer(ResultStore& store, ServerOptions options);

    // Port 0 takes a free one. Returns the port, or -1 when it cannot listen there.
    int Bind(const std::string& host, int port);
    // Serves until Stop; false when it could not.
    bool Run();
    void Stop();

    // The answer to one request, as a worker makes it.
    HttpResponse Handle(const HttpRequest& request);
    // The answer when it is at hand without the database, else nothing.
    std::optional<HttpResponse> Quick(const HttpRequest& request);

private:
    using Clock = std::chrono::steady_clock;
    using Body = std::shared_ptr<const PageBody>;

    std::optional<HttpResponse> Route(const HttpRequest& request, bool quick);
    HttpResponse Submit(const HttpRequest& request);
    HttpResponse SubmitRecording(const HttpRequest& request);
    HttpResponse IssueSeed(const HttpRequest& request);
    HttpResponse ShowPuzzle(const HttpRequest& request);
    HttpResponse SendRecording(const HttpRequest& request);
    // Nothing when the sender may send now, else the refusal.
    std::optional<HttpResponse> Throttle(const HttpRequest& request, bool json);
    std::optional<HttpResponse> ShowTop(const HttpRequest& request, bool json, bool quick);
    HttpResponse ShowDaily(const HttpRequest& request, bool json);
    // The record of an online Versus match, as the end of the match named it.
    HttpResponse ShowMatchRecord(const std::string& id);
    // The players' online Versus wins and losses.
    HttpResponse ShowVersus(bool json);
    std::string SenderOf(const HttpRequest& request) const;
    CategoryList ListOf(int category);
    Body Section(int category);
    Body Json(int category);
    // The kept piece while it is current, or made within remakeEvery, or while the database
    // is away; else one made afresh, or nothing when quick.
    Body Cached(int key, int generation, const std::function<std::string()>& make, bool quick);
    Body Kept(int key, int generation, Clock::time_point now);
    void Forget(int category);

    ResultStore& store_;
    StoreWriter writer_;
    const ServerOptions options_;
    const std::string secret_;
    RateLimiter limiter_;
    RateLimiter seedLimiter_;
    SeedTickets tickets_;
    HttpServer http_;

    std::mutex cacheMutex_;
    struct KeptPiece {
        Body body;
        Clock::time_point made;
        std::uint64_t generation = 0; // of its category when it was made
        bool remaking = false;
    };
    std::unordered_map<int, KeptPiece> cache_;
    // Rows stored in each category, and at 0 in all of them.
    std::array<std::uint64_t, 17> generations_{};
    // Until then the database is taken as away and kept pages serve however old.
    std::atomic<Clock::rep> awayUntil_{0};
};

} // namespace pelloria::results
