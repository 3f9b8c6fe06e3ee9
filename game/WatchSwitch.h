#pragma once

#include <filesystem>
#include <optional>

namespace pelloria {

struct Options;

// Whether the game screen plays the player's own game or watches a
// demonstration or a recording. Watching borrows the options' mode and level
// (a demonstration plays its own, a recording the ones it was played at), so
// the player's are set aside as watching begins and come back as it ends,
// however many watched games came between.
class WatchSwitch {
public:
    explicit WatchSwitch(Options& options) : options_(options) {}

    bool Watching() const { return watching_; }
    bool Demo() const { return watching_ && !replay_; }
    bool Replay() const { return watching_ && replay_; }
    // The mode of the recording watched, and its file when it is not the
    // player's own replay of that mode.
    int ReplayMode() const { return replayMode_; }
    const std::optional<std::filesystem::path>& ReplayFile() const { return replayFile_; }

    void StartDemo();
    // The recording of `mode` at `level` is watched: the options take both.
    void StartReplay(int mode, int level, std::optional<std::filesystem::path> file);
    // Back to playing, with the player's mode and level; false when nothing
    // was watched (and nothing changes).
    bool Stop();

private:
    void SetAside();

    Options& options_;
    bool watching_ = false;
    bool replay_ = false;
    int replayMode_ = 0;
    std::optional<std::filesystem::path> replayFile_;
    int asideLevel_ = 0;
    int asideMode_ = 0;
};

} // namespace pelloria
