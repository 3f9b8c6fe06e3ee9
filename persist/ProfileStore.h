#pragma once

#include "persist/ConfigTree.h"
#include "persist/Options.h"
#include "persist/Players.h"
#include "persist/ScoreTable.h"
#include "platform/BackgroundWriter.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Options, players and scores between runs: each player's options file
// "save/sv_NAME.dat" and the player database "save/sv.dat", both enciphered.

namespace pelloria {

// What the store asks of the rest of the game; the game connects these.
class StoreHooks {
public:
    virtual ~StoreHooks() = default;
    // The effects' output volume 0..65535, or -1 when there is no audio device.
    virtual int MixerVolume() { return -1; }
    virtual void SetDirectSound(bool) {}
    // The desktop asks for fewer animations: a player's first "reduce motion".
    virtual bool DesktopReducesMotion() { return false; }
    virtual void EnableSound(bool) {}
    virtual void SetSoundVolume(int /*0..65535*/) {}
    // The modes actually in force, written in place of the settings.
    virtual bool ActualDirectSound(bool setting) { return setting; }
    virtual bool ActualFullScreen(bool setting) { return setting; }
    virtual bool GameScreenExists() { return false; }
    virtual void RefreshPhoto() {}
    // A new game, or the player's interrupted one when `resume`.
    virtual void CreateGame(bool /*resume*/) {}
    // Something about the saved files the player must be told (a damaged
    // file, a save that failed); by default it goes to the log.
    virtual void Notice(const std::string& text);
};

class ProfileStore {
public:
    // `gameFolder` holds save/; `hooks` may be null until the game exists.
    explicit ProfileStore(std::filesystem::path gameFolder, StoreHooks* hooks = nullptr);

    // Start of the run: the players (or the seven defaults), then the current
    // player's options. True when that player's own options file was read.
    bool LoadAtStart();
    // End of the run: the player database, then the options.
    void SaveAtEnd();
    // A turn has been saved into the options tree: the files whose text
    // changed since they were last written go to the disk, off the
    // caller's thread. Failures of earlier writes are told to the player.
    void SaveTurn();
    // Returns once every write asked for is on the disk (or has failed).
    void Flush();

    bool ReadOptions();
    void WriteOptions();
    bool ReadPlayers();
    void WritePlayers();
    void SelectPlayer(std::string_view name, bool skipLoading, bool skipSaving);
    void UseDefaultPlayers();
    int CurrentPlayerIndex() const;
    int ScoreCategory() const { return options.ScoreCategory(); }

    // "save/sv_NAME.dat", or nothing for a name that is no plain file-name part.
    std::optional<std::filesystem::path> OptionsPath(std::string_view name) const;
    std::filesystem::path PlayersPath() const;
    // Where files that change together are written first (WriteJournal.h).
    std::filesystem::path JournalPath() const;
    // The copy of a saved file from before its last change.
    static std::filesystem::path BackupPath(const std::filesystem::path& path);
    // Damaged files kept beside their file, the oldest go beyond this many.
    static constexpr int kKeptDamagedCopies = 5;

    void SetHooks(StoreHooks* hooks) { hooks_ = hooks ? hooks : &noHooks_; }

    Options options;
    ConfigTree optionsTree; // also holds the interrupted game's keys
    ConfigTree playersTree;
    std::vector<PlayerRecord> players;
    PlayerProfile current{std::string(kNoName), std::string(kNoNamePhoto)};
    ScoreTable scores;
    bool optionsTakenOver = false; // a new player's options copied from the last written file

private:
    bool ReadStoreFile(const std::filesystem::path& path, std::string& text);
    // Moves a damaged file aside under a time-stamped name; that name.
    std::filesystem::path KeepDamaged(const std::filesystem::path& path);
    // Queues the file; `onlyIfChanged` skips a text already written.
    void WriteStoreFile(const std::filesystem::path& path, std::string_view text,
                        bool onlyIfChanged = false);
    // Hands the files queued since the last call to the writer as one change.
    void SendQueued();
    void QueueOptions(bool onlyIfChanged);
    void QueuePlayers(bool onlyIfChanged);
    void TellOutcomes();
    void ReadOptionKeys();
    void EraseRecordKeys();
    int SoundVolumeFromMixer();

    std::filesystem::path folder_;
    StoreHooks noHooks_;
    StoreHooks* hooks_;
    // What the desktop asked for when the options were read: the choice is
    // stored once it differs, so that the desktop's later word does not undo it.
    bool desktopReducesMotion_ = false;
    std::optional<std::filesystem::path> lastWrittenOptions_;
    std::map<std::filesystem::path, std::string> lastText_; // as last queued, per file
    bool failureTold_ = false;                              // until a write succeeds again
    std::vector<BackgroundWriter::File> outgoing_;          // queued, not yet sent
    // Last: its thread must stop before what it reports to goes.
    BackgroundWriter writer_;
};

} // namespace pelloria
