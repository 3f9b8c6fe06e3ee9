#pragma once

#include "game/RecordingFormat.h"
#include "game/ReplayReader.h"
#include "game/ReplayRefusal.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelloria {

// Where a resumed game's recording stood when it was saved: its length,
// the checksum of those bytes (which tells this game's recording from any
// other's), and whether it began after the game did.
struct RecordingMark {
    std::optional<std::int32_t> length;
    std::optional<std::uint32_t> checksum;
    bool partial = false;
};

// Every finished game can be watched again: while a game is played its
// course (header, clicks, random colours) goes into the current-game file,
// which becomes the replay file of its record name when the game ends.
// Files: save/RECORD_PLAYER_curr.dat and save/RECORD_PLAYER_repl.dat, both
// save/def.dat before the names are set.
class ReplayRecorder {
public:
    using WatchingFlag = std::function<bool()>;

    // The record buffer's size; it is written out before it would overflow.
    static constexpr std::size_t kBufferSize = 100000;
    // A recording larger than this is not played or copied.
    static constexpr std::uintmax_t kMaxRecordingSize = 64u << 20;
    // The colours drawn before a game's first click (board and balls) may all
    // be 0; a body of zeros longer than they could be holds no game.
    static constexpr std::size_t kMostLeadingColours = 4096;

    // `gameFolder` holds save/. Nothing is written while `watching` answers
    // true (a demonstration or a replay is on).
    explicit ReplayRecorder(std::filesystem::path gameFolder = {}, WatchingFlag watching = {});
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // Names both files after the record name and the current player. A name
    // that is no plain file-name part keeps save/def.dat.
    void SetFiles(std::string_view recordName, std::string_view playerName);
    // Plays `path` instead of the player's replay file, a recording of any
    // mode (one handed over from outside the game).
    void PlayFile(const std::filesystem::path& path);
    // Plays the recording in `bytes` (one received by the result server).
    void PlayBytes(std::vector<std::uint8_t> bytes);
    const std::filesystem::path& CurrentGamePath() const { return currentPath_; }
    const std::filesystem::path& ReplayPath() const { return replayPath_; }

    // A fresh game: a new current-game file with the header (and the seed of
    // its colours, for the modes whose recordings hold one, and a Puzzle
    // game's level), unless one is open already.
    void StartRecording(int level, int mode, GameSeed seed = {},
                        std::optional<PuzzleTag> puzzle = std::nullopt);
    using Mark = RecordingMark;

    // Goes on with the current-game file of an interrupted game (or of the
    // Marathon level before). The file must have been recorded with the same
    // level and mode, and when `mark` gives a length it is cut back to it and
    // must have the checksum given. A file that does not fit the game is
    // kept aside (renamed, with a time stamp) and the recording starts anew
    // for the resumed game: a partial one, which never becomes a replay.
    void ContinueRecording(int level, int mode, const Mark& mark = {});
    // Closes the current-game file; records not yet flushed are dropped, so
    // the file ends where the game was last saved.
    void CloseRecording();
    // The game goes on from a state its recording does not lead to: this
    // recording never becomes a replay.
    void MarkPartial() { partial_ = true; }
    bool Partial() const { return partial_; }
    // Marks the recording as one of a game played with the aim guide.
    void MarkGuideUsed();
    // Nothing is written any more: the files under these names belong to a
    // game that this one must not replace.
    void StopWriting() { stopped_ = true; }

    void RecordColour(std::uint16_t value);
    void RecordClick(std::int32_t x, std::int32_t y, bool skipRepeats);
    // Only while a current-game file is open.
    void RecordTimed(std::int32_t x, std::int32_t y, int left, int allowed);
    // What the other side of a Versus match did, where it happened.
    void RecordVersusEvent(VersusEvent event);
    void Flush();
    // The game has ended: the current-game file replaces the replay file
    // (written beside it and renamed over it), unless this game was not fully
    // recorded.
    void FinishRecording();

    bool IsRecording() const { return file_ != nullptr; }
    // The seed in the header of the recording being written (or last written).
    const GameSeed& Seed() const { return seed_; }
    // The recording's length including what is still buffered; stored with
    // the saved game so a resume can go on from exactly there.
    std::optional<std::int32_t> RecordedLength() const;
    // The length with the checksum of those bytes and the partial flag.
    Mark RecordedMark() const;
    // A recording kept aside by ContinueRecording, or empty.
    const std::filesystem::path& KeptAside() const { return keptAside_; }

    // Playback of the replay file. `offset` lets a reader go on where an
    // earlier one stopped (ReplayPosition); by default the first record.
    bool OpenReplay(std::size_t offset = 0);
    bool ReadColour(std::uint16_t& value);
    bool ReadClick(ClickRecord& click);
    bool ReadTimed(TimedRecord& timed);
    bool TakePauseEvent(WaitingCheck check) { return reader_ && reader_->TakePauseEvent(check); }
    bool TakeVersusEvent(VersusEvent& event) { return reader_ && reader_->TakeVersusEvent(event); }
    std::size_t ReplayPosition() const { return reader_ ? reader_->Position() : 0; }
    // The open replay has records left that nothing has read yet.
    bool ReplayRecordsLeft() const { return reader_ && !reader_->AtEnd(); }
    // The header of the open replay: the level and mode to play it with.
    std::optional<RecordingHeader> OpenReplayHeader() const;
    void CloseReplay() { reader_.reset(); }

    // The replay file's header when it is one to offer: level and mode in
    // 0..3, and a mode whose records go to this record name.
    std::optional<RecordingHeader> ReplayInfo() const;
    // Why ReplayInfo offers nothing (kNone when it offers the replay).
    ReplayRefusal WhyNoReplay() const;

private:
    bool Watching() const { return stopped_ || (watching_ && watching_()); }
    void Append(const std::vector<std::uint8_t>& record);
    ReplayRefusal LoadReplay(std::vector<std::uint8_t>& bytes, RecordingHeader& header) const;
    bool OpenForAppend(int level, int mode, const Mark& mark);
    void KeepAside();

    std::filesystem::path folder_;
    WatchingFlag watching_;
    std::string recordName_; // empty before SetFiles
    std::filesystem::path currentPath_;
    std::filesystem::path replayPath_;
    std::FILE* file_ = nullptr;
    std::uintmax_t fileLength_ = 0;
    std::uint32_t checksum_ = 0; // of the file's bytes and the buffered ones
    bool partial_ = false;       // begun after the game: no replay
    GameSeed seed_{};
    bool stopped_ = false; // StopWriting
    std::filesystem::path keptAside_;
    std::vector<std::uint8_t> buffer_;
    std::optional<ClickRecord> lastClick_;
    std::optional<ReplayReader> reader_;
    std::optional<std::vector<std::uint8_t>> playBytes_; // PlayBytes, instead of the file
};

} // namespace pelloria
