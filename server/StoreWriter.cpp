#include "server/StoreWriter.h"

#include <vector>

namespace pelloria::results {

StoreWriter::StoreWriter(ResultStore& store) : store_(store), writer_([this] { Write(); }) {}

StoreWriter::~StoreWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    ready_.notify_one();
    writer_.join();
}

AddedResult StoreWriter::Add(PendingResult result) {
    std::future<AddedResult> stored;
    {
        std::lock_guard lock(mutex_);
        waiting_.push_back({std::move(result), {}});
        stored = waiting_.back().stored.get_future();
    }
    ready_.notify_one();
    return stored.get();
}

std::size_t StoreWriter::Waiting() {
    std::lock_guard lock(mutex_);
    return waiting_.size();
}

void StoreWriter::Write() {
    std::unique_lock lock(mutex_);
    for (;;) {
        ready_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        if (waiting_.empty()) {
            return; // stopping, with nothing left
        }
        std::deque<Queued> group;
        group.swap(waiting_);
        lock.unlock();
        std::vector<PendingResult> results;
        results.reserve(group.size());
        for (Queued& each : group) {
            results.push_back(std::move(each.result));
        }
        try {
            const std::vector<AddedResult> stored = store_.AddAll(results);
            for (std::size_t i = 0; i < group.size(); ++i) {
                group[i].stored.set_value(stored[i]);
            }
        } catch (...) {
            for (Queued& each : group) {
                each.stored.set_exception(std::current_exception());
            }
        }
        lock.lock();
    }
}

} // namespace pelloria::results
