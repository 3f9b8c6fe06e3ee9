#include "platform/BackgroundWriter.h"

#include "platform/AtomicFile.h"
#include "platform/WriteJournal.h"

#include <utility>

namespace pelloria {

BackgroundWriter::BackgroundWriter() : thread_([this] { Run(); }) {}

BackgroundWriter::~BackgroundWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void BackgroundWriter::Write(const std::filesystem::path& path, std::string bytes,
                             const std::filesystem::path& backup) {
    std::vector<File> files;
    files.push_back({path, std::move(bytes), backup});
    WriteTogether({}, std::move(files));
}

void BackgroundWriter::WriteTogether(const std::filesystem::path& journal,
                                     std::vector<File> files) {
    if (files.empty()) {
        return;
    }
    {
        std::lock_guard lock(mutex_);
        // One batch waits at a time: what is queued later joins it, so that
        // files never reach the disk in another order than they were queued.
        for (File& file : files) {
            queued_[file.path] = Job{std::move(file.bytes), std::move(file.backup)};
        }
        if (!journal.empty()) {
            journal_ = journal;
        }
    }
    wake_.notify_all();
}

void BackgroundWriter::Drain() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queued_.empty() && !busy_; });
}

std::vector<BackgroundWriter::Outcome> BackgroundWriter::TakeOutcomes() {
    std::lock_guard lock(mutex_);
    return std::exchange(outcomes_, {});
}

std::vector<BackgroundWriter::Outcome>
BackgroundWriter::WriteBatch(const Batch& batch, const std::filesystem::path& journal) {
    std::vector<Outcome> outcomes;
    const bool journalled = batch.size() > 1 && !journal.empty();
    if (journalled) {
        std::vector<JournalEntry> entries;
        for (const auto& [path, job] : batch) {
            entries.push_back(
                {path.filename().string(), job.bytes, job.backup.filename().string()});
        }
        // Not one file changes before all of them can.
        if (!WriteFileAtomically(journal, EncodeJournal(entries))) {
            for (const auto& entry : batch) {
                outcomes.push_back({entry.first, false});
            }
            return outcomes;
        }
    }
    for (const auto& [path, job] : batch) {
        outcomes.push_back({path, ReplaceFile(path, job.bytes, job.backup)});
    }
    if (journalled) {
        // Even when a file failed: the caller writes it again with what is
        // newer by then, which an older journal must not overwrite at the next start.
        std::error_code error;
        std::filesystem::remove(journal, error);
    }
    return outcomes;
}

void BackgroundWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queued_.empty(); });
        if (queued_.empty()) {
            return; // stopping, and nothing is left to write
        }
        const Batch batch = std::exchange(queued_, {});
        const std::filesystem::path journal = std::exchange(journal_, {});
        busy_ = true;
        lock.unlock();
        std::vector<Outcome> outcomes = WriteBatch(batch, journal);
        lock.lock();
        outcomes_.insert(outcomes_.end(), outcomes.begin(), outcomes.end());
        busy_ = false;
        if (queued_.empty()) {
            idle_.notify_all();
        }
    }
}

} // namespace pelloria
