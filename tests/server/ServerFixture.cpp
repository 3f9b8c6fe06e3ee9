/*
 * Provides two test fixtures: a private temporary folder that deletes itself, and a result server
 * bound to a free loopback port and served on a background thread until it is destroyed.
 * RunningServer's members are built in declaration order (folder, store, server, port), so the
 * default SQLite path lies in a folder that already exists, and the port is known before the
 * serving thread starts. SubmitAsTheGame builds the same address the game would and sends its path
 * through a fresh client.
 */
#include "ServerFixture.h"

#include "server/Categories.h"
#include "submission/ResultSubmission.h"

#include <cstdlib>
#include <stdexcept>

namespace pelloria::results {

TemporaryFolder::TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pelloria-XXXXXX").string();
    // mkdtemp rewrites the trailing XXXXXX in place, so it needs the string's own writable buffer.
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    // path_ is set only after the folder exists, so a throwing constructor leaves nothing for a
    // destructor to remove.
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    // The error_code overload keeps removal failures out of the destructor instead of throwing.
    std::filesystem::remove_all(path_, ignored);
}

RunningServer::RunningServer(ServerOptions options, std::unique_ptr<ResultStore> store)
    : store_(store ? std::move(store) : std::make_unique<SqliteStore>(DatabaseFile().string())),
      server_(std::make_unique<ResultServer>(*store_, options)),
      port_(server_->Bind("127.0.0.1", 0)) {
    // Port 0 asks the system for any free port; a non-positive result means the bind failed.
    // Throwing here happens before the thread is started, so no thread is left unjoined.
    if (port_ <= 0) {
        throw std::runtime_error("cannot bind a local port");
    }
    thread_ = std::thread([this] { server_->Run(); });
}

RunningServer::~RunningServer() {
    // Stop comes before join so that the serving loop can end and the join can return.
    server_->Stop();
    thread_.join();
}

httplib::Client RunningServer::Client() const {
    httplib::Client client("127.0.0.1", port_);
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    return client;
}

httplib::Result RunningServer::SubmitAsTheGame(int value, int category, const std::string& name,
                                               const std::string& sender) {
    const std::string url =
        SubmissionUrl(Address() + "/", ScrambleSubmission(SubmissionLine(value, category, name)));
    httplib::Headers headers;
    if (!sender.empty()) {
        // The header is set only for a given sender, so that the server sees the forwarded address
        // as the sender.
        headers.emplace("X-Forwarded-For", sender);
    }
    return Client().Get(url.substr(Address().size()), headers);
}

int RunningServer::StoredRows() {
    int rows = 0;
    // Both ends of the category range are inclusive, so every category's rows are counted.
    for (int category = kFirstCategory; category <= kLastCategory; ++category) {
        rows += store_->Count(category);
    }
    return rows;
}

} // namespace pelloria::results
