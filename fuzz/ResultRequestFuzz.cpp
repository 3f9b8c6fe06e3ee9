// What the result server makes of a request as a client sends it: the head is read as the
// server reads it, and a request that reads goes through the answers given at once and those a
// worker gives, on a database in memory. No request may make the server fail (500), and every
// answer has a body. A POST elsewhere than to the recordings is refused (405), and a recording
// that is too large (413) or that the rules refuse (422) is the client's error too.

#include "server/HttpRequest.h"
#include "server/ResultServer.h"
#include "server/SqliteStore.h"

#include <cstdlib>
#include <string_view>

using namespace pelloria::results;

namespace {

void Check(const HttpResponse& response) {
    switch (response.status) {
    case 200:
    case 400:
    case 404:
    case 405:
    case 413:
    case 422:
    case 429:
    case 503: break;
    default: std::abort();
    }
    if (response.body.empty() || !response.owner) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static SqliteStore store(":memory:");
    static ResultServer server(store, [] {
        ServerOptions options{0, true};
        options.remakeEvery = std::chrono::milliseconds(0);
        return options;
    }());
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t length = HeadLength(bytes);
    auto parsed = ParseHead(length ? bytes.substr(0, length) : bytes);
    if (auto* request = std::get_if<HttpRequest>(&parsed)) {
        request->remoteAddress = "127.0.0.1";
        if (const auto quick = server.Quick(*request)) {
            Check(*quick);
        }
        Check(server.Handle(*request));
    }
    return 0;
}
