#pragma once

// Where a game's course goes: a fresh game starts a recording, every click
// and random colour is added, a turn flushes it and a finished game keeps
// it as the replay of its mode. The base records nothing.

namespace pelloria {

class GameRecorder {
public:
    virtual ~GameRecorder() = default;

    virtual void StartRecording() {}
    virtual void CloseRecording() {}
    virtual void RecordColour(int /*value*/) {}
    virtual void RecordClick(int /*x*/, int /*y*/) {}
    // An Arcade click, or the row timer's rows (x = 9999, y = rows), with the
    // misses counters.
    virtual void RecordTimed(int /*x*/, int /*y*/, int /*left*/, int /*allowed*/) {}
    virtual void Flush() {}
    virtual void FinishRecording() {}
};

} // namespace pelloria
