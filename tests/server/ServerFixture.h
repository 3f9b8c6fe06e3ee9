#pragma once

#include "server/ResultServer.h"
#include "server/SqliteStore.h"

#include <httplib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace pelloria::results {

// A folder of its own under the system's temporary folder, removed at the end.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The result server on a free local port with a fresh SQLite file, serving on its own thread.
class RunningServer {
public:
    // Without a store, on a fresh SQLite file in a folder of its own.
    explicit RunningServer(ServerOptions options = {0, true},
                           std::unique_ptr<ResultStore> store = nullptr);
    ~RunningServer();

    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_); }
    httplib::Client Client() const;
    // Same as the top-10 window: the address built from the game's line.
    httplib::Result SubmitAsTheGame(int value, int category, const std::string& name,
                                    const std::string& sender = "");
    ResultStore& Store() { return *store_; }
    std::filesystem::path DatabaseFile() const { return folder_.Path() / "results.sqlite"; }
    int StoredRows();

private:
    TemporaryFolder folder_;
    std::unique_ptr<ResultStore> store_;
    std::unique_ptr<ResultServer> server_;
    int port_ = -1;
    std::thread thread_;
};

} // namespace pelloria::results
