#include "server/StoreWriter.h"

#include <utility>

namespace pelloria::results {

StoreWriter::StoreWriter(ResultStore& store) : store_(store) {}

AddedResult StoreWriter::Add(PendingResult result) {
    Slot slot{std::move(result), std::nullopt, nullptr, false};
    std::unique_lock lock(mutex_);
    waiting_.push_back(&slot);
    while (!slot.done) {
        if (committing_) {
            done_.wait(lock);
            continue;
        }
        // The database is free: this sender commits everything waiting, its own result too.
        std::vector<Slot*> group;
        group.swap(waiting_);
        committing_ = true;
        lock.unlock();
        Commit(group);
        lock.lock();
        committing_ = false;
        for (Slot* each : group) {
            each->done = true;
        }
        // The group's senders, and those that came meanwhile, one of whom commits next.
        done_.notify_all();
    }
    if (slot.failure) {
        std::rethrow_exception(slot.failure);
    }
    return *slot.stored;
}

void StoreWriter::Commit(const std::vector<Slot*>& group) {
    std::vector<PendingResult> results;
    results.reserve(group.size());
    for (Slot* each : group) {
        results.push_back(std::move(each->result));
    }
    try {
        const std::vector<AddedResult> stored = store_.AddAll(results);
        for (std::size_t i = 0; i < group.size(); ++i) {
            group[i]->stored = stored[i];
        }
    } catch (...) {
        for (Slot* each : group) {
            each->failure = std::current_exception();
        }
    }
}

std::size_t StoreWriter::Waiting() {
    std::lock_guard lock(mutex_);
    return waiting_.size();
}

} // namespace pelloria::results
