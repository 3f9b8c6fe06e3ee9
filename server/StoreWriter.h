#pragma once

#include "server/ResultStore.h"

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

// Results go to the database in groups: one thread takes whatever results are waiting and
// commits them in one transaction, so that many senders share one lock of the database and
// one write to its log. Each sender is answered only once its group is committed.

namespace pelloria::results {

class StoreWriter {
public:
    explicit StoreWriter(ResultStore& store);
    // Stores what is waiting, then stops.
    ~StoreWriter();
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    // Waits until the result's group is committed and says what became of it; throws what the
    // commit threw, to every result of the group.
    AddedResult Add(PendingResult result);

    // The results waiting for the next group.
    std::size_t Waiting();

private:
    struct Queued {
        PendingResult result;
        std::promise<AddedResult> stored;
    };
    void Write();

    ResultStore& store_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Queued> waiting_;
    bool stopping_ = false;
    std::thread writer_;
};

} // namespace pelloria::results
