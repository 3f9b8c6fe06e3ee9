#pragma once

#include "server/PageBody.h"
#include "server/Pages.h"
#include "server/RateLimiter.h"
#include "server/ResultStore.h"

#include <httplib.h>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

// The HTTP side: takes the game's submissions, shows the lists.

namespace pelloria::results {

struct ServerOptions {
    int submissionsPerMinute = 5; // per sender; 0 for no limit
    bool trustForwarded = false;  // behind a reverse proxy: the sender is in X-Forwarded-For
    // Rows stored by other servers on the same database show after this long at most.
    std::chrono::milliseconds keepPages{2000};
};

class ResultServer {
public:
    ResultServer(ResultStore& store, ServerOptions options);

    // Port 0 takes a free one. Returns the port, or -1 when it cannot listen there.
    int Bind(const std::string& host, int port);
    // Serves until Stop; false when it could not.
    bool Run();
    void Stop();

private:
    void Submit(const httplib::Request& request, httplib::Response& response);
    void ShowTop(const httplib::Request& request, httplib::Response& response, bool json);
    std::string SenderOf(const httplib::Request& request) const;
    CategoryList ListOf(int category);
    std::shared_ptr<const PageBody> Section(int category);
    std::shared_ptr<const PageBody> Json(int category);
    // The kept piece, or a new one made and kept unless a row came into its category meanwhile.
    std::shared_ptr<const PageBody> Cached(int key, int generation,
                                           const std::function<std::string()>& make);
    void Forget(int category);

    ResultStore& store_;
    const ServerOptions options_;
    const std::string secret_;
    RateLimiter limiter_;
    httplib::Server http_;

    // Rendered pieces until the next row stored in their category, or until they are
    // keepPages old. generations_ counts the
    // rows stored in each category, and at 0 in all of them.
    std::mutex cacheMutex_;
    struct KeptPiece {
        std::shared_ptr<const PageBody> body;
        std::chrono::steady_clock::time_point made;
    };
    std::unordered_map<int, KeptPiece> cache_;
    std::array<std::uint64_t, 17> generations_{};
};

} // namespace pelloria::results
