#include "platform/BackgroundWriter.h"

#include "platform/AtomicFile.h"

#include <unistd.h>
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
    {
        std::lock_guard lock(mutex_);
        queued_[path] = Job{std::move(bytes), backup};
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

void BackgroundWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queued_.empty(); });
        if (queued_.empty()) {
            return; // stopping, and nothing is left to write
        }
        auto node = queued_.extract(queued_.begin());
        busy_ = true;
        lock.unlock();
        const std::filesystem::path& path = node.key();
        const Job& job = node.mapped();
        if (!job.backup.empty()) {
            // The file being replaced is the last good one: it stays as the backup.
            ::unlink(job.backup.c_str());
            ::link(path.c_str(), job.backup.c_str());
        }
        const bool written = WriteFileAtomically(path, job.bytes);
        lock.lock();
        outcomes_.push_back({path, written});
        busy_ = false;
        if (queued_.empty()) {
            idle_.notify_all();
        }
    }
}

} // namespace pelloria
