#pragma once

#include "engine/OVolumeOut.h"
#include "platform/Sequencer.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace pelloria {

// Background music: MIDI pieces by number, played by a thread of its own
// that owns the sequencer. The game's calls only leave requests for it, so a
// change of music never holds up a frame. When a piece ends, a random one
// follows.
class OMusicPlayer {
public:
    static constexpr int kRandomTrack = -999999;

    explicit OMusicPlayer(std::unique_ptr<Sequencer> sequencer = MakeFluidSequencer(),
                          std::chrono::milliseconds statusPoll = std::chrono::milliseconds(1000));
    ~OMusicPlayer(); // ends the thread within a second
    OMusicPlayer(const OMusicPlayer&) = delete;
    OMusicPlayer& operator=(const OMusicPlayer&) = delete;

    static OMusicPlayer& Instance();

    // False when the path is not a regular file that opens; the thread takes
    // it before any later request.
    bool Register(int number, const std::filesystem::path& path);
    void Play(int track); // kRandomTrack: any registered piece
    void Stop();
    void Pause();
    void Resume();
    void SetVolume(int volume); // 0..65535; 0 is sent as 300
    void Remove(int track);     // -1: every piece
    void SetRandomContinuation(bool on);

    bool IsPlaying() const { return playing_; }
    bool IsPaused() const { return paused_; }
    int CurrentTrack() const;
    std::size_t TrackCount() const;
    OVolumeOut& Mixer() { return mixer_; }

private:
    enum Event {
        kQuit = 1,
        kPlay = 2,
        kStop = 4,
        kResume = 8,
        kPause = 16,
        kRemove = 32,
        kRegister = 64
    };

    void Signal(int event);
    void Run();
    void TakeRegistrations();
    int RandomTrack();
    void PlayRequested();
    void SkipForGood(int track, const std::filesystem::path& path);

    bool playing_ = false;
    bool paused_ = false;
    OVolumeOut mixer_{OVolumeOut::kSynthesizer};
    std::unique_ptr<Sequencer> sequencer_;
    std::chrono::milliseconds statusPoll_;

    // Shared with the thread under lock_.
    mutable std::mutex lock_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    int events_ = 0;
    bool done_ = false;
    int requestedTrack_ = -1;
    int removeTrack_ = -1;
    std::deque<std::pair<int, std::filesystem::path>> registrations_;
    bool randomContinuation_ = true;
    int currentTrack_ = -1;
    std::map<int, std::filesystem::path> tracks_;

    std::thread thread_;
};

} // namespace pelloria
