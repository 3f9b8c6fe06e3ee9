#pragma once

#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pelloria {

// Writes whole files atomically on a thread of its own, so that flushing
// them to the disk never holds up a frame. A file queued again before its
// turn is written once, with the newest bytes. Before a file is replaced,
// the old one stays reachable under `backup` (a hard link, no copying).
class BackgroundWriter {
public:
    struct Outcome {
        std::filesystem::path path;
        bool written = false;
    };
    struct File {
        std::filesystem::path path;
        std::string bytes;
        std::filesystem::path backup; // empty: no copy of the old file is kept
    };

    BackgroundWriter();
    // Writes what is still queued, then stops the thread.
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    void Write(const std::filesystem::path& path, std::string bytes,
               const std::filesystem::path& backup = {});
    // Files that change as one: when they are more than one, they go first
    // into `journal` (see WriteJournal.h), so that a kill at any moment
    // leaves either all of the old files or, after CompleteJournal, all of
    // the new ones. Files queued before and not yet written join them.
    void WriteTogether(const std::filesystem::path& journal, std::vector<File> files);
    // Returns once everything queued so far is on the disk (or has failed).
    void Drain();
    // What happened to each write since the last call, oldest first.
    std::vector<Outcome> TakeOutcomes();

private:
    struct Job {
        std::string bytes;
        std::filesystem::path backup;
    };
    using Batch = std::map<std::filesystem::path, Job>;
    void Run();
    // Writes one batch; the outcome of each of its files.
    static std::vector<Outcome> WriteBatch(const Batch& batch,
                                           const std::filesystem::path& journal);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    Batch queued_;
    std::filesystem::path journal_; // of the queued batch, when it has one
    std::vector<Outcome> outcomes_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace pelloria
