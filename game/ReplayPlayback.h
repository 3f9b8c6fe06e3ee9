#pragma once

#include "game/ReplayRecorder.h"

#include <deque>
#include <memory>
#include <optional>

namespace pelloria {

// What the watching games share: the replay's records in the order the
// game asks for them, the pace at which clicks are played, and what happens
// when the records run out. Starting over is never done from inside a read:
// a colour asked for while a board is built would start the board again
// from within itself. The game asks RestartDue on its next frame instead.
class ReplayPlayback {
public:
    explicit ReplayPlayback(std::unique_ptr<ReplayRecorder> replay);

    // A new run from the first record; with `goOn` the reader keeps its place
    // (the next Marathon level of the same recording).
    void Open(bool goOn);

    // A recorded RandomColour result for `n` colours; one out of range reads
    // as 0, and so does every colour once the records have run out.
    int Colour(int n);
    // The record the last Colour read as it stands, or nothing when the
    // records had run out.
    std::optional<std::uint16_t> LastColourRead() const { return lastColour_; }
    // Records are left after what the game has read.
    bool RecordsLeft() const { return replay_ && replay_->ReplayRecordsLeft(); }
    std::optional<ClickRecord> NextClick();
    std::optional<TimedRecord> NextTimed();
    // True (and taken) when the recorded game's pause exploded its waiting
    // ball just before `check`.
    bool TakePauseEvent(WaitingCheck check);
    // The first Versus event not yet played, or null: events met while the
    // game read its colours wait here, in their order, until it plays them.
    const VersusEvent* PeekEvent();
    void PopEvent();

    // Adds the elapsed time; true when the next record is due, every
    // 2000 / (speed index + 1) ms.
    bool Due(int elapsedMs, int speedIndex);
    // True once after the records have run out: the game starts over now.
    bool RestartDue();
    // Nothing more will be played: the replay could not be read, or a run
    // played no click at all, so starting over would only repeat that.
    bool Ended() const { return ended_; }
    // The records have run out and the game starts over on its next frame.
    bool RestartPending() const { return restartPending_; }

    // The header of the open replay.
    std::optional<RecordingHeader> Header() const {
        return replay_ ? replay_->OpenReplayHeader() : std::nullopt;
    }
    std::size_t Position() const { return replay_ ? replay_->ReplayPosition() : 0; }
    // The recorder with its reader where it stands, for the next level.
    std::unique_ptr<ReplayRecorder> HandOver();

private:
    void RunOut();
    void CollectEvents();

    std::unique_ptr<ReplayRecorder> replay_;
    int pacingMs_ = 0;
    std::deque<VersusEvent> events_;
    std::optional<std::uint16_t> lastColour_;
    bool playedAClick_ = false;
    bool restartPending_ = false;
    bool ended_ = false;
};

} // namespace pelloria
