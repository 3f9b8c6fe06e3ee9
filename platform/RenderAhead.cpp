/*
 * Runs the sound source on its own thread and buffers its output in a ring. Run waits for room,
 * calls the source without holding the lock, then copies the block in. Take is called from the
 * audio callback; it copies frames out and wakes Run once a whole block is free. Both sides share
 * two ever-growing frame counters, read_ and written_, under one mutex. Stop empties the ring, and
 * generation_ tells Run to discard a block it is still rendering.
 */
#include "platform/RenderAhead.h"

#include <algorithm>

namespace pelloria {

RenderAhead::RenderAhead(Source source, int blockFrames, int blocks)
    : source_(std::move(source)), blockFrames_(blockFrames),
      ring_(static_cast<std::size_t>(blockFrames) * blocks * 2), thread_([this] { Run(); }) {}

RenderAhead::~RenderAhead() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        // quit_ is set under the lock so Run's wait predicate cannot miss it between its check and
        // its sleep.
        quit_ = true;
    }
    room_.notify_one();
    thread_.join();
}

void RenderAhead::Start() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        rendering_ = true;
    }
    room_.notify_one();
}

void RenderAhead::Stop() {
    std::lock_guard<std::mutex> guard(lock_);
    rendering_ = false;
    // Moving read_ up to written_ drops every queued frame. Bumping generation_ makes Run throw
    // away the block the source may be filling right now.
    read_ = written_;
    ++generation_;
}

bool RenderAhead::Empty() {
    std::lock_guard<std::mutex> guard(lock_);
    return read_ == written_;
}

int RenderAhead::Take(float* stereo, int frames) {
    const std::size_t capacity = ring_.size() / 2;
    bool roomMade = false;
    int taken = 0;
    {
        std::lock_guard<std::mutex> guard(lock_);
        // written_ - read_ is the number of frames queued. It never exceeds capacity, because Run
        // writes only when a whole block is free.
        taken = static_cast<int>(std::min<std::size_t>(frames, written_ - read_));
        for (int i = 0; i < taken; ++i) {
            const std::size_t at = (read_ + i) % capacity * 2;
            stereo[2 * i] = ring_[at];
            stereo[2 * i + 1] = ring_[at + 1];
        }
        const auto block = static_cast<std::size_t>(blockFrames_);
        // Run is woken only when the free space crosses from under one block to at least one.
        // Example: with 1024 frames of capacity, 256-frame blocks and 900 frames queued, taking
        // 200 frees 124 + 200 = 324 frames, so Run is woken.
        roomMade =
            capacity - (written_ - read_) < block && capacity - (written_ - read_ - taken) >= block;
        read_ += taken;
    }
    if (roomMade) {
        room_.notify_one();
    }
    return taken;
}

void RenderAhead::Run() {
    const std::size_t capacity = ring_.size() / 2;
    const auto block = static_cast<std::size_t>(blockFrames_);
    std::vector<float> rendered(block * 2);
    std::unique_lock<std::mutex> guard(lock_);
    while (true) {
        // Run sleeps until it is told to quit, or until rendering is on and a whole block of free
        // space exists.
        room_.wait(guard,
                   [&] { return quit_ || (rendering_ && capacity - (written_ - read_) >= block); });
        if (quit_) {
            return;
        }
        const unsigned generation = generation_;
        // The lock is released while the source renders, so Take and Stop never wait on it.
        guard.unlock();
        source_(rendered.data(), blockFrames_);
        guard.lock();
        if (generation != generation_) {
            continue; // stopped meanwhile
        }
        for (std::size_t i = 0; i < block; ++i) {
            // The counters only grow, so the modulo maps a frame to its slot in the ring, and * 2
            // steps over interleaved left/right floats.
            const std::size_t at = (written_ + i) % capacity * 2;
            ring_[at] = rendered[2 * i];
            ring_[at + 1] = rendered[2 * i + 1];
        }
        written_ += block;
    }
}

} // namespace pelloria
