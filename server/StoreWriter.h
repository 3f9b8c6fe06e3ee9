#pragma once

#include "server/ResultStore.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <vector>

// Results go to the database in groups: while one group is being committed, the results that
// come meanwhile wait, and the first of them to find the database free commits them all in one
// transaction, so that many senders share one lock of the database and one write to its log.
// Each sender is answered only once its group is committed. No thread of its own: a lone
// result is committed by its sender's thread, without waking another one and waiting for it.

namespace pelloria::results {

class StoreWriter {
public:
    explicit StoreWriter(ResultStore& store);
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    // Waits until the result's group is committed and says what became of it; throws what the
    // commit threw, to every result of the group.
    AddedResult Add(PendingResult result);

    // The results waiting for the next group.
    std::size_t Waiting();

private:
    // One sender's result and, once its group is committed, what became of it. Each sender is
    // woken alone: when its group is in, or when it is its turn to commit the next group.
    struct Slot {
        PendingResult result;
        std::optional<AddedResult> stored;
        std::exception_ptr failure;
        bool done = false;
        bool commits = false;
        std::condition_variable woken;
    };
    // Commits the group and notes in each slot what became of it; called without the lock.
    void Commit(const std::vector<Slot*>& group);

    ResultStore& store_;
    std::mutex mutex_;
    std::vector<Slot*> waiting_;
    bool committing_ = false; // by a sender, until no result is left waiting
};

} // namespace pelloria::results
