/*
 * Turns concurrent Add calls into single ResultStore::AddAll calls. Each sender keeps its Slot on
 * its own stack and queues a pointer to it. The first sender to find no commit running takes the
 * whole queue and commits it without the lock. It then hands the next commit to the front of the
 * new queue, and only after that marks its own group done.
 */
#include "server/StoreWriter.h"

#include <utility>

namespace pelloria::results {

StoreWriter::StoreWriter(ResultStore& store) : store_(store) {}

AddedResult StoreWriter::Add(PendingResult result) {
    // The slot lives on this sender's stack and stays queued, or in a group, until done is set.
    Slot slot{std::move(result), std::nullopt, nullptr, false, false, {}};
    std::unique_lock lock(mutex_);
    waiting_.push_back(&slot);
    if (committing_) {
        slot.woken.wait(lock, [&] { return slot.done || slot.commits; });
    }
    if (!slot.done) {
        // This sender commits everything waiting, its own result too.
        committing_ = true;
        std::vector<Slot*> group;
        group.swap(waiting_);
        lock.unlock();
        Commit(group);
        lock.lock();
        // The next group's turn first, then this one's answers; each woken under the lock,
        // since a slot ends with its sender.
        if (waiting_.empty()) {
            committing_ = false;
        } else {
            waiting_.front()->commits = true;
            waiting_.front()->woken.notify_one();
        }
        for (Slot* each : group) {
            each->done = true;
            if (each != &slot) {
                each->woken.notify_one();
            }
        }
    }
    lock.unlock();
    if (slot.failure) {
        std::rethrow_exception(slot.failure);
    }
    return *slot.stored;
}

void StoreWriter::Commit(const std::vector<Slot*>& group) {
    std::vector<PendingResult> results;
    results.reserve(group.size());
    for (Slot* each : group) {
        // Results are moved out of their slots, and each answer goes back to a slot by its index
        // in the group.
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
