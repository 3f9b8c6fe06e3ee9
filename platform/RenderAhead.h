#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace pelloria {

// Sound rendered ahead on a thread of its own, in large blocks, into a ring
// that the audio callback only copies from: the renderer wakes once a block
// (not once an output buffer), with its data still warm in the cache.
class RenderAhead {
public:
    // Fills `frames` frames of interleaved stereo; called on the render thread.
    using Source = std::function<void(float* stereo, int frames)>;

    // The ring holds `blocks` blocks; the source is asked for one whenever
    // one is free, so at least blocks - 1 stand ready for the callback.
    RenderAhead(Source source, int blockFrames, int blocks);
    ~RenderAhead(); // ends the thread
    RenderAhead(const RenderAhead&) = delete;
    RenderAhead& operator=(const RenderAhead&) = delete;

    // Renders from now on, until Stop.
    void Start();
    // No more rendering, and what stood ready is dropped, also a block
    // being rendered now.
    void Stop();
    // The audio callback's side: copies up to `frames` frames, oldest first,
    // and says how many there were.
    int Take(float* stereo, int frames);
    // Nothing rendered waits to be heard.
    bool Empty();

private:
    void Run();

    Source source_;
    const int blockFrames_;
    std::vector<float> ring_;

    std::mutex lock_;
    std::condition_variable room_;
    std::size_t read_ = 0; // in frames, both counting up for ever
    std::size_t written_ = 0;
    unsigned generation_ = 0; // a Stop drops a block rendered before it
    bool rendering_ = false;
    bool quit_ = false;
    std::thread thread_;
};

} // namespace pelloria
