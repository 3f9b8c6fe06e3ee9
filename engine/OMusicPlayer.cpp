/*
 * Plays background music on a worker thread that alone calls the sequencer, apart from the
 * destructor's wait. Public calls store their arguments in fields guarded by lock_, set an event
 * bit through Signal, and wake the thread. Run waits for events or for statusPoll_ to pass. On a
 * timeout it starts a random piece when the sequencer has stopped and random continuation is on.
 * Otherwise it handles one event per wake, lowest bit first. playing_ and paused_ are written by
 * the callers and record what was asked for.
 */
#include "engine/OMusicPlayer.h"

#include "platform/GameRandom.h"
#include "platform/Log.h"

#include <fstream>

namespace pelloria {

OMusicPlayer::OMusicPlayer(std::unique_ptr<Sequencer> sequencer,
                           std::chrono::milliseconds statusPoll)
    : sequencer_(std::move(sequencer)), statusPoll_(statusPoll) {
    // Everything Run reads is initialised before the thread starts.
    thread_ = std::thread([this] { Run(); });
}

OMusicPlayer::~OMusicPlayer() {
    Signal(kQuit);
    std::unique_lock<std::mutex> guard(lock_);
    // Waits up to a second for Run to close the sequencer and set done_.
    const bool ended =
        finished_.wait_for(guard, std::chrono::milliseconds(1000), [this] { return done_; });
    guard.unlock();
    if (ended) {
        thread_.join();
    } else {
        thread_.detach(); // still inside the sequencer; it ends on its own
    }
}

// Created on first use and destroyed at program exit, which runs the quit handshake.
OMusicPlayer& OMusicPlayer::Instance() {
    static OMusicPlayer player;
    return player;
}

void OMusicPlayer::Signal(int event) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        // Bits of the same kind merge: two Play calls before a wake give one kPlay, with
        // requestedTrack_ holding the later track.
        events_ |= event;
    }
    wake_.notify_one();
}

bool OMusicPlayer::Register(int number, const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error) || !std::ifstream(path, std::ios::binary)) {
        return false;
    }
    {
        std::lock_guard<std::mutex> guard(lock_);
        // Queued rather than put into tracks_; the thread moves them over on its next wake.
        registrations_.emplace_back(number, path);
    }
    Signal(kRegister);
    return true;
}

void OMusicPlayer::Play(int track) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        requestedTrack_ = track;
    }
    Signal(kPlay);
    paused_ = false;
    playing_ = true;
}

void OMusicPlayer::Stop() {
    playing_ = false;
    paused_ = true;
    Signal(kStop);
}

void OMusicPlayer::Pause() {
    // OMainWindow calls Pause every frame while in the background; this guard turns that into one
    // signal.
    if (playing_ && !paused_) {
        Signal(kPause);
        paused_ = true;
    }
}

void OMusicPlayer::Resume() {
    if (playing_) {
        Signal(kResume);
        paused_ = false;
    }
}

void OMusicPlayer::SetVolume(int volume) { mixer_.SetVolume(volume == 0 ? 300 : volume); }

void OMusicPlayer::Remove(int track) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        // Only the last request before a wake is kept; -1 clears every piece.
        removeTrack_ = track;
    }
    Signal(kRemove);
}

void OMusicPlayer::SetRandomContinuation(bool on) {
    std::lock_guard<std::mutex> guard(lock_);
    randomContinuation_ = on;
}

int OMusicPlayer::CurrentTrack() const {
    std::lock_guard<std::mutex> guard(lock_);
    return currentTrack_;
}

std::size_t OMusicPlayer::TrackCount() const {
    std::lock_guard<std::mutex> guard(lock_);
    // Counts queued registrations as well, so a piece appears in the count right after Register.
    return tracks_.size() + registrations_.size();
}

// Under lock_: registrations come first, so a piece registered before a
// play request is there to be chosen.
void OMusicPlayer::TakeRegistrations() {
    for (auto& [number, path] : registrations_) {
        // Deque order keeps the call order, so the last registration of a number wins.
        tracks_[number] = std::move(path);
    }
    registrations_.clear();
}

// Under lock_: the table entry at rand() mod size, in key order.
int OMusicPlayer::RandomTrack() {
    if (tracks_.empty()) {
        return -1;
    }
    auto entry = tracks_.begin();
    // Example: tracks {3, 7, 12} and GameRand() = 10 give 10 % 3 = 1, which is track 7.
    std::advance(entry, GameRand() % static_cast<int>(tracks_.size()));
    return entry->first;
}

void OMusicPlayer::PlayRequested() {
    std::unique_lock<std::mutex> guard(lock_);
    int track = requestedTrack_;
    guard.unlock();
    // The previous piece closes even when the requested one is not found. The lock is released
    // around sequencer calls so callers are not held up.
    sequencer_->Close();
    guard.lock();
    if (track == kRandomTrack) {
        track = RandomTrack();
    }
    auto found = tracks_.find(track);
    if (found == tracks_.end()) {
        return;
    }
    const std::filesystem::path path = found->second;
    // Set before the output check, so it names the piece even when nothing opens.
    currentTrack_ = track;
    guard.unlock();
    if (!sequencer_->OutputReady()) {
        return;
    }
    if (!sequencer_->Open(path) || !sequencer_->Play()) {
        sequencer_->Close();
        SkipForGood(track, path);
    }
}

// A piece that does not play is left out from now on, with one line in
// the log, instead of being tried again at every status poll.
void OMusicPlayer::SkipForGood(int track, const std::filesystem::path& path) {
    Log("audio", LogLevel::kWarning, "music " + path.string() + " does not play; skipped");
    std::lock_guard<std::mutex> guard(lock_);
    auto found = tracks_.find(track);
    // Erased only if the entry still holds this path, so a re-registration made meanwhile
    // survives.
    if (found != tracks_.end() && found->second == path) {
        tracks_.erase(found);
    }
    currentTrack_ = -1;
}

void OMusicPlayer::Run() {
    // This thread's own generator, seeded from the clock: the game's
    // sequence on the main thread is left alone.
    GameSrand(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::unique_lock<std::mutex> guard(lock_);
    while (true) {
        // True when events are pending; false when the poll time passed with none.
        const bool woken = wake_.wait_for(guard, statusPoll_, [this] { return events_ != 0; });
        // Taken on every wake, including timeouts, before any play; kRegister only serves to wake
        // the thread.
        TakeRegistrations();
        events_ &= ~kRegister;
        if (!woken) {
            const bool continueRandomly = randomContinuation_;
            guard.unlock();
            if (sequencer_->Status() == Sequencer::Mode::kStopped && continueRandomly) {
                guard.lock();
                requestedTrack_ = kRandomTrack;
                guard.unlock();
                PlayRequested();
            }
            guard.lock();
            continue;
        }
        // Quit goes before every other pending event, which is then discarded.
        if (events_ & kQuit) {
            guard.unlock();
            sequencer_->Close();
            guard.lock();
            done_ = true;
            finished_.notify_all();
            return;
        }
        // The lowest event first, one per wake, as the events are ordered.
        const int event = events_ & -events_;
        events_ &= ~event;
        // Handled under the lock without touching the sequencer; removing the current piece does
        // not stop it.
        if (event == kRemove) {
            if (removeTrack_ == -1) {
                tracks_.clear();
            } else {
                tracks_.erase(removeTrack_);
            }
            continue;
        }
        guard.unlock();
        switch (event) {
        case kPlay: PlayRequested(); break;
        case kStop: sequencer_->Close(); break;
        case kResume: sequencer_->Resume(); break;
        case kPause: sequencer_->Pause(); break;
        default: break;
        }
        guard.lock();
    }
}

} // namespace pelloria
