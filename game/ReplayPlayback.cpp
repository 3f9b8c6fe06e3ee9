/*
 * Feeds a replay's records to a watching game through one ReplayRecorder and tracks when they run
 * out. Colour, NextClick, PeekEvent and TakePauseEvent first gather pending Versus events into a
 * queue, so those events keep their order. Any failed read calls RunOut, which either sets a
 * restart for RestartDue to report or ends playback for good. Due paces the records by the speed
 * index.
 */
#include "game/ReplayPlayback.h"

namespace pelloria {

namespace {
constexpr int kPaceMs = 2000;
} // namespace

ReplayPlayback::ReplayPlayback(std::unique_ptr<ReplayRecorder> replay)
    : replay_(std::move(replay)) {}

void ReplayPlayback::Open(bool goOn) {
    restartPending_ = false;
    playedAClick_ = false;
    events_.clear();
    ended_ = false;
    if (!replay_) {
        ended_ = true;
        return;
    }
    if (goOn && replay_->OpenReplayHeader()) {
        playedAClick_ = true; // the levels before were played: starting over shows them again
        return;
    }
    if (!replay_->OpenReplay()) {
        ended_ = true;
    }
}

void ReplayPlayback::RunOut() {
    if (ended_ || restartPending_) {
        return;
    }
    // Restart only when this run played a click; a run with none would repeat itself forever, so
    // it ends instead.
    if (playedAClick_) {
        restartPending_ = true;
    } else {
        ended_ = true;
    }
}

void ReplayPlayback::CollectEvents() {
    VersusEvent event;
    while (!ended_ && !restartPending_ && replay_ && replay_->TakeVersusEvent(event)) {
        events_.push_back(event);
    }
}

const VersusEvent* ReplayPlayback::PeekEvent() {
    CollectEvents();
    return events_.empty() ? nullptr : &events_.front();
}

void ReplayPlayback::PopEvent() {
    if (!events_.empty()) {
        events_.pop_front();
    }
}

int ReplayPlayback::Colour(int n) {
    CollectEvents();
    std::uint16_t value = 0;
    // Cleared first so that a failed read leaves LastColourRead empty.
    lastColour_.reset();
    if (ended_ || restartPending_ || !replay_ || !replay_->ReadColour(value)) {
        RunOut();
        return 0;
    }
    lastColour_ = value;
    // A colour beyond those in play (a damaged file, a later Marathon level
    // played from the first) reads as slot 0: the replay strays but plays on.
    return value < n ? value : 0;
}

std::optional<ClickRecord> ReplayPlayback::NextClick() {
    CollectEvents();
    ClickRecord click;
    if (ended_ || restartPending_ || !replay_ || !replay_->ReadClick(click)) {
        RunOut();
        return std::nullopt;
    }
    playedAClick_ = true;
    return click;
}

std::optional<TimedRecord> ReplayPlayback::NextTimed() {
    TimedRecord timed;
    if (ended_ || restartPending_ || !replay_ || !replay_->ReadTimed(timed)) {
        RunOut();
        return std::nullopt;
    }
    playedAClick_ = true;
    return timed;
}

bool ReplayPlayback::TakePauseEvent(WaitingCheck check) {
    CollectEvents();
    return !ended_ && !restartPending_ && replay_ && replay_->TakePauseEvent(check);
}

bool ReplayPlayback::Due(int elapsedMs, int speedIndex) {
    if (ended_ || restartPending_) {
        return false;
    }
    pacingMs_ += elapsedMs;
    // The threshold is 2000 / (speedIndex + 1): index 3 gives 500 ms, so with 16 ms frames the
    // 32nd call (512 ms) is due. Time beyond the threshold is dropped on reset.
    if (pacingMs_ <= kPaceMs / (speedIndex + 1)) {
        return false;
    }
    pacingMs_ = 0;
    return true;
}

bool ReplayPlayback::RestartDue() {
    const bool due = restartPending_;
    restartPending_ = false;
    return due;
}

std::unique_ptr<ReplayRecorder> ReplayPlayback::HandOver() {
    // Ended, so this playback reads nothing more once the recorder has gone.
    ended_ = true;
    return std::move(replay_);
}

} // namespace pelloria
