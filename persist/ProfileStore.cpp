#include "persist/ProfileStore.h"

#include "persist/EncryptedFile.h"
#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"
#include "platform/Log.h"
#include "platform/Translate.h"
#include "platform/WriteJournal.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <utility>

namespace pelloria {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSaveFolder = "save";
// Record i's keys end in the numbers 0..i written out ("0", "01", "012"...):
// every player database ever written names its records so, and the bare
// "Game.CurrentPlayerName" is the current player. Neither may be renamed.
constexpr std::string_view kPlayerCount = "Game.CurrentPlayerNumber";
constexpr std::string_view kPlayerName = "Game.CurrentPlayerName";
constexpr std::string_view kPlayerPhoto = "Game.CurrentPlayerFileName";
constexpr std::string_view kPlayerSkin = "Game.CurrentPlayerSkinNumber";
constexpr std::string_view kScoreTable = "Game.Scores.Table";
// A file the game could not read is kept under this suffix and a time stamp.
constexpr std::string_view kDamagedSuffix = ".damaged";
constexpr std::string_view kBackupSuffix = ".bak";

std::string Key(std::string_view a, std::string_view b) { return std::string(a) + std::string(b); }

int InRangeOr(int value, int low, int high, int fallback) {
    return value < low || value > high ? fallback : value;
}

// Counts of matches: a missing, short or damaged list gives 0 where it has nothing sound.
void ReadVersusRecord(ConfigTree& tree, const char* key, std::array<int, kSkillLevels>& counts) {
    const std::vector<std::int32_t> stored = tree.GetIntArray(key);
    for (std::size_t i = 0; i < counts.size(); ++i) {
        counts[i] = i < stored.size() && stored[i] >= 0 ? stored[i] : 0;
    }
}

} // namespace

ProfileStore::ProfileStore(fs::path gameFolder, StoreHooks* hooks)
    : folder_(std::move(gameFolder)), hooks_(hooks ? hooks : &noHooks_) {}

std::optional<fs::path> ProfileStore::OptionsPath(std::string_view name) const {
    if (!IsSafePlayerName(name)) {
        return std::nullopt;
    }
    return folder_ / kSaveFolder / ("sv_" + std::string(name) + ".dat");
}

fs::path ProfileStore::PlayersPath() const { return folder_ / kSaveFolder / "sv.dat"; }

fs::path ProfileStore::JournalPath() const { return folder_ / kSaveFolder / "sv-journal.dat"; }

fs::path ProfileStore::BackupPath(const fs::path& path) {
    return path.string() + std::string(kBackupSuffix);
}

void StoreHooks::Notice(const std::string& text) { Log("persist", LogLevel::kWarning, text); }

// A damaged file gives way to its copy from before the last change; the
// damaged bytes stay beside it for pelloria-save to salvage.
bool ProfileStore::ReadStoreFile(const fs::path& path, std::string& text) {
    Flush(); // a write still under way would be read half old
    if (ReadEncryptedFile(path, text, kOptionsKey)) {
        return true;
    }
    std::error_code error;
    const bool damaged = fs::exists(path, error);
    const fs::path kept = damaged ? KeepDamaged(path) : fs::path();
    const std::string name = path.filename().string();
    std::string backup;
    if (ReadEncryptedFile(BackupPath(path), backup, kOptionsKey)) {
        text = std::move(backup);
        if (damaged) {
            hooks_->Notice(Format(Tr("The saved file %s was damaged. The game goes on from its "
                                     "copy made before the last change; the damaged file is "
                                     "kept as %s."),
                                  name.c_str(), kept.filename().string().c_str()));
        }
        return true;
    }
    if (damaged) {
        hooks_->Notice(Format(Tr("The saved file %s was damaged and has no good copy. It is "
                                 "kept as %s; \"pelloria-save salvage\" recovers what still "
                                 "reads in it."),
                              name.c_str(), kept.filename().string().c_str()));
    }
    return false;
}

// Under its own time-stamped name, so that a second damage never replaces
// the first; only the newest few are kept.
fs::path ProfileStore::KeepDamaged(const fs::path& path) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string stem = path.string() + std::string(kDamagedSuffix) + "-" + stamp;
    // Several in one second are numbered after the last of that second, so
    // that the names keep sorting by age.
    int last = 0;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(path.parent_path(), error)) {
        const std::string name = entry.path().string();
        if (name == stem) {
            last = std::max(last, 1);
        } else if (name.starts_with(stem + "-")) {
            last = std::max(last, DecimalTextToInt(name.substr(stem.size() + 1)));
        }
    }
    char number[16];
    std::snprintf(number, sizeof number, "-%02d", last + 1);
    const fs::path kept = last == 0 ? stem : stem + number;
    fs::rename(path, kept, error);
    Log("persist", LogLevel::kWarning,
        path.string() + " could not be read; kept as " + kept.string());
    std::vector<fs::path> copies;
    const std::string prefix = path.filename().string() + std::string(kDamagedSuffix);
    for (const auto& entry : fs::directory_iterator(path.parent_path(), error)) {
        if (entry.path().filename().string().starts_with(prefix)) {
            copies.push_back(entry.path());
        }
    }
    // Time stamps sort as text, and a name sorts before its own "-2".
    std::sort(copies.begin(), copies.end());
    for (std::size_t i = 0; i + kKeptDamagedCopies < copies.size(); ++i) {
        fs::remove(copies[i], error);
    }
    return kept;
}

void ProfileStore::WriteStoreFile(const fs::path& path, std::string_view text, bool onlyIfChanged) {
    auto last = lastText_.find(path);
    if (onlyIfChanged && last != lastText_.end() && last->second == text) {
        return;
    }
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    outgoing_.push_back({path, EncodeEncrypted(text, kOptionsKey), BackupPath(path)});
    lastText_[path] = std::string(text);
}

void ProfileStore::SendQueued() {
    writer_.WriteTogether(JournalPath(), std::exchange(outgoing_, {}));
}

void ProfileStore::TellOutcomes() {
    for (const BackgroundWriter::Outcome& outcome : writer_.TakeOutcomes()) {
        if (outcome.written) {
            failureTold_ = false;
            continue;
        }
        lastText_.erase(outcome.path); // tried again at the next save
        Log("persist", LogLevel::kWarning,
            outcome.path.string() + " could not be written; the old file stays");
        if (!failureTold_) {
            failureTold_ = true;
            hooks_->Notice(Format(Tr("The game could not be saved: %s could not be written. Is "
                                     "the disk full?"),
                                  outcome.path.string().c_str()));
        }
    }
}

void ProfileStore::Flush() {
    SendQueued();
    writer_.Drain();
    TellOutcomes();
}

int ProfileStore::SoundVolumeFromMixer() {
    const int mixer = hooks_->MixerVolume();
    // Without an audio device there is no system volume to follow: full volume.
    return mixer < 0 ? kMaxVolume : std::min(mixer, 65535) * kMaxVolume / 65535;
}

bool ProfileStore::ReadOptions() {
    const std::optional<fs::path> path = OptionsPath(current.name);
    std::string text;
    bool ok = path && ReadStoreFile(*path, text);
    if (!ok && path && lastWrittenOptions_ && *lastWrittenOptions_ != *path) {
        // A player without options starts from the last options written.
        std::string copied;
        if (ReadFileBytes(*lastWrittenOptions_, copied, kMaxEncryptedFileSize) == FileRead::kOk) {
            ok = WriteFileAtomically(*path, copied) && ReadEncryptedFile(*path, text, kOptionsKey);
        }
        optionsTakenOver = true;
        options.autoSave = false;
        options.fullScreen = true;
    } else {
        optionsTakenOver = false;
    }
    if (!ok) {
        options.soundVolume = SoundVolumeFromMixer();
        text.clear();
    }
    if (optionsTree.Parse(text) != 0) {
        options.soundVolume = SoundVolumeFromMixer();
    }
    ReadOptionKeys();
    hooks_->EnableSound(options.soundOn);
    if (options.soundOn) {
        hooks_->SetSoundVolume(VolumeToPlayerScale(options.soundVolume));
    }
    return ok;
}

void ProfileStore::ReadOptionKeys() {
    ConfigTree& tree = optionsTree;
    Options& o = options;
    o.level = tree.GetInt("Game.Options.Level", o.level);
    o.soundOn = tree.GetInt("Game.Options.SoundOn", o.soundOn) != 0;
    o.soundVolume = tree.GetInt("Game.Options.SoundVolume", o.soundVolume);
    if (o.soundVolume == -1) {
        o.soundVolume = SoundVolumeFromMixer();
    }
    // Volumes scale into the players' 0..65535 and speeds index tables of
    // nine rows: a stored value outside its range must not get that far.
    o.soundVolume = std::clamp(o.soundVolume, 0, kMaxVolume);
    o.musicOn = tree.GetInt("Game.Options.MusicOn", o.musicOn) != 0;
    o.musicVolume =
        std::clamp(tree.GetInt("Game.Options.MusicVolume", o.musicVolume), 0, kMaxVolume);
    o.vibrationOn = tree.GetInt("Game.Options.VibrationOn", o.vibrationOn) != 0;
    o.vibrationVolume = std::clamp(tree.GetInt("Game.Options.VibrationVolume", o.vibrationVolume),
                                   0, kVibrationSteps - 1);
    o.safeMode = tree.GetInt("Game.Options.SafeMode", o.safeMode) != 0;
    o.autoSave = tree.GetInt("Game.Options.AutoSave", o.autoSave) != 0;
    o.fastSpeed =
        std::clamp(tree.GetInt("Game.Options.FastSpeed", o.fastSpeed), 0, kSpeedSteps - 1);
    o.directSound = tree.GetInt("Game.Options.DirectSound", o.directSound) != 0;
    hooks_->SetDirectSound(o.directSound);
    o.gameNumber = InRangeOr(tree.GetInt("Game.Options.GameNumber", 0), 0, 6, 0);
    o.gameType = InRangeOr(tree.GetInt("Game.Options.GameType", 0), 0, kModeCount - 1, 0);
    o.fullScreen = tree.GetInt("Game.Options.FullScreen", 1) != 0;
    o.language = tree.GetString("Game.Options.Language", "");
    // A code names a folder of the pack: anything but letters and "_" is no code.
    if (o.language.size() > 16 ||
        o.language.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_") !=
            std::string::npos) {
        o.language.clear();
    }
    // A list of one, as every options file has it: a flag per game number was
    // foreseen, but only game number 0 is ever played.
    std::vector<std::int32_t> flag = tree.GetIntArray("Game.CurrGame.NewGameNeeded");
    o.newGameNeeded = flag.size() == 1 ? flag[0] : 0;
    std::vector<std::int32_t> skins = tree.GetIntArray("Game.CurrGame.Skins");
    for (int colour = 0; colour < assetnames::kSkinnedColours; ++colour) {
        o.skins[colour] = colour < static_cast<int>(skins.size()) ? skins[colour] : 0;
    }
    o.level = InRangeOr(o.level, 0, kSkillLevels - 1, 0);
    ReadVersusRecord(tree, "Game.Versus.Wins", o.versusWins);
    ReadVersusRecord(tree, "Game.Versus.Losses", o.versusLosses);
    const std::vector<std::int32_t> online = tree.GetIntArray("Game.Versus.Online");
    o.onlineWins = online.size() == 2 && online[0] > 0 ? online[0] : 0;
    o.onlineLosses = online.size() == 2 && online[1] > 0 ? online[1] : 0;
    o.aimGuide = tree.GetInt("Game.Options.AimGuide", 0) != 0;
    o.daily = DailyRecord::FromStored(tree.GetIntArray("Game.Daily.Played"));
    o.onlineSeeds = tree.GetInt("Game.Options.OnlineSeeds", 0) != 0;
    desktopReducesMotion_ = hooks_->DesktopReducesMotion();
    const int reduceMotion = tree.GetInt("Game.Options.ReduceMotion", -1);
    o.reduceMotion = reduceMotion < 0 ? desktopReducesMotion_ : reduceMotion != 0;
    o.oneSwitch = tree.GetInt("Game.Options.OneSwitch", 0) != 0;
    o.switchPace = InRangeOr(tree.GetInt("Game.Options.SwitchPace", kNormalPace), kSlowPace,
                             kFastPace, kNormalPace);
    o.colourSafe = tree.GetInt("Game.Options.ColourSafe", 0) != 0;
    o.versusWay = InRangeOr(tree.GetInt("Game.Options.VersusWay", kVersusComputer), kVersusComputer,
                            kVersusWays - 1, kVersusComputer);
    o.versusServer = tree.GetString("Game.Options.VersusServer", "");
    // An address is one line of plain characters; anything else is no address of ours.
    if (o.versusServer.size() > 200 ||
        std::any_of(o.versusServer.begin(), o.versusServer.end(),
                    [](unsigned char c) { return c <= ' ' || c >= 127; })) {
        o.versusServer.clear();
    }
    // A damaged set of keys falls back to the defaults as a whole.
    o.keys = KeyBindings{};
    const std::vector<std::int32_t> keys = tree.GetIntArray("Game.Options.Keys");
    o.keys.TakeKeys(std::vector<int>(keys.begin(), keys.end()));
    const std::vector<std::int32_t> buttons = tree.GetIntArray("Game.Options.PadButtons");
    o.keys.TakeButtons(std::vector<int>(buttons.begin(), buttons.end()));
}

void ProfileStore::WriteOptions() {
    QueueOptions(false);
    Flush();
}

void ProfileStore::QueueOptions(bool onlyIfChanged) {
    ConfigTree& tree = optionsTree;
    const Options& o = options;
    bool stored = true;
    stored &= tree.SetInt("Game.Options.Level", o.level);
    stored &= tree.SetInt("Game.Options.GameType", o.gameType);
    stored &= tree.SetInt("Game.Options.GameNumber", o.gameNumber);
    stored &= tree.SetInt("Game.Options.SoundOn", o.soundOn);
    stored &= tree.SetInt("Game.Options.SoundVolume", o.soundVolume);
    stored &= tree.SetInt("Game.Options.MusicOn", o.musicOn);
    stored &= tree.SetInt("Game.Options.MusicVolume", o.musicVolume);
    stored &= tree.SetInt("Game.Options.VibrationOn", o.vibrationOn);
    stored &= tree.SetInt("Game.Options.VibrationVolume", o.vibrationVolume);
    stored &= tree.SetInt("Game.Options.FastSpeed", o.fastSpeed);
    stored &= tree.SetInt("Game.Options.SafeMode", o.safeMode);
    stored &= tree.SetInt("Game.Options.AutoSave", o.autoSave);
    stored &= tree.SetInt("Game.Options.DirectSound", hooks_->ActualDirectSound(o.directSound));
    stored &= tree.SetInt("Game.Options.FullScreen", hooks_->ActualFullScreen(o.fullScreen));
    // Only a chosen language is written: following the desktop leaves the file as it was.
    if (o.language.empty()) {
        tree.Erase("Game.Options.Language");
    } else {
        stored &= tree.SetString("Game.Options.Language", o.language);
    }
    stored &= tree.SetIntArray("Game.CurrGame.NewGameNeeded", {o.newGameNeeded});
    stored &= tree.SetIntArray("Game.CurrGame.Skins",
                               std::vector<std::int32_t>(o.skins.begin(), o.skins.end()));
    // Written once a match was played, so that other players' files stay as they were.
    const auto played = [](const std::array<int, kSkillLevels>& counts) {
        return std::any_of(counts.begin(), counts.end(), [](int count) { return count != 0; });
    };
    if (played(o.versusWins) || played(o.versusLosses)) {
        stored &=
            tree.SetIntArray("Game.Versus.Wins",
                             std::vector<std::int32_t>(o.versusWins.begin(), o.versusWins.end()));
        stored &=
            tree.SetIntArray("Game.Versus.Losses", std::vector<std::int32_t>(o.versusLosses.begin(),
                                                                             o.versusLosses.end()));
    }
    if (o.onlineWins != 0 || o.onlineLosses != 0) {
        stored &= tree.SetIntArray("Game.Versus.Online", {o.onlineWins, o.onlineLosses});
    }
    stored &= tree.SetInt("Game.Options.AimGuide", o.aimGuide);
    if (o.onlineSeeds) {
        stored &= tree.SetInt("Game.Options.OnlineSeeds", 1);
    }
    // Written once a daily game was played, so that other players' files stay as they were.
    if (!o.daily.Plays().empty()) {
        stored &= tree.SetIntArray("Game.Daily.Played", o.daily.Stored());
    }
    if (o.reduceMotion != desktopReducesMotion_ ||
        tree.GetInt("Game.Options.ReduceMotion", -1) >= 0) {
        stored &= tree.SetInt("Game.Options.ReduceMotion", o.reduceMotion);
    }
    // Written once chosen, so that other players' files stay as they were.
    const auto keep = [&](const char* key, int value, int unchosen) {
        if (value != unchosen || tree.GetInt(key, unchosen) != unchosen) {
            stored &= tree.SetInt(key, value);
        }
    };
    keep("Game.Options.OneSwitch", o.oneSwitch, 0);
    keep("Game.Options.SwitchPace", o.switchPace, kNormalPace);
    keep("Game.Options.ColourSafe", o.colourSafe, 0);
    // Written once chosen, so that the files of players who never went online stay as they were.
    constexpr int kNotWritten = -1000;
    if (o.versusWay != kVersusComputer ||
        tree.GetInt("Game.Options.VersusWay", kNotWritten) != kNotWritten) {
        stored &= tree.SetInt("Game.Options.VersusWay", o.versusWay);
    }
    if (!o.versusServer.empty()) {
        stored &= tree.SetString("Game.Options.VersusServer", o.versusServer);
    }
    stored &= tree.SetIntArray("Game.Options.Keys",
                               std::vector<std::int32_t>(o.keys.keys.begin(), o.keys.keys.end()));
    stored &=
        tree.SetIntArray("Game.Options.PadButtons",
                         std::vector<std::int32_t>(o.keys.buttons.begin(), o.keys.buttons.end()));
    const std::optional<fs::path> path = OptionsPath(current.name);
    if (!stored) {
        Log("persist", LogLevel::kWarning, "the options tree is full; the old file stays");
        return;
    }
    if (path) {
        WriteStoreFile(*path, tree.Serialize(), onlyIfChanged);
        lastWrittenOptions_ = *path;
    }
}

bool ProfileStore::ReadPlayers() {
    std::string text;
    if (!ReadStoreFile(PlayersPath(), text)) {
        return false;
    }
    if (playersTree.Parse(text) != 0) {
        KeepDamaged(PlayersPath());
        return false;
    }
    players.clear();
    const int count = std::min(playersTree.GetInt(kPlayerCount, 0), static_cast<int>(kMaxPlayers));
    std::string suffix;
    for (int i = 0; i < count; ++i) {
        suffix += std::to_string(i);
        PlayerRecord record;
        record.name = playersTree.GetString(Key(kPlayerName, suffix), "");
        if (playersTree.missing) {
            break; // the writer writes every record: a count beyond them is damage
        }
        record.photo = playersTree.GetString(Key(kPlayerPhoto, suffix), "");
        if (!IsPlainPhotoName(record.photo)) {
            record.photo.clear(); // no photo rather than a path out of PHOTO/
        }
        record.skinNumber = playersTree.GetInt(Key(kPlayerSkin, suffix), 0);
        if (IsSafePlayerName(record.name)) {
            players.push_back(std::move(record));
        }
    }
    SelectPlayer(playersTree.GetString(kPlayerName, ""), false, true);
    scores.Clear();
    scores.ParseScores(playersTree.GetString(kScoreTable, ""));
    return true;
}

// The keys of the records read or written before: a deleted player's go.
void ProfileStore::EraseRecordKeys() {
    std::vector<std::string> stale;
    for (const auto& [key, stored] : playersTree.Entries()) {
        for (std::string_view field : {kPlayerName, kPlayerPhoto, kPlayerSkin}) {
            std::string_view rest = std::string_view(key);
            if (rest.starts_with(field) && rest.size() > field.size() &&
                rest.find_first_not_of("0123456789", field.size()) == std::string_view::npos) {
                stale.push_back(key);
            }
        }
    }
    for (const std::string& key : stale) {
        playersTree.Erase(key);
    }
}

void ProfileStore::WritePlayers() {
    QueuePlayers(false);
    Flush();
}

void ProfileStore::QueuePlayers(bool onlyIfChanged) {
    if (players.size() > kMaxPlayers) {
        Log("persist", LogLevel::kWarning,
            "only the first " + std::to_string(kMaxPlayers) + " of " +
                std::to_string(players.size()) + " players are kept");
    }
    const std::size_t count = std::min(players.size(), kMaxPlayers);
    EraseRecordKeys();
    bool stored = playersTree.SetString(kPlayerName, current.name) &&
                  playersTree.SetInt(kPlayerCount, static_cast<std::int32_t>(count));
    std::string suffix;
    for (std::size_t i = 0; i < count && stored; ++i) {
        suffix += std::to_string(i);
        stored = playersTree.SetString(Key(kPlayerName, suffix), players[i].name) &&
                 playersTree.SetString(Key(kPlayerPhoto, suffix), players[i].photo) &&
                 playersTree.SetInt(Key(kPlayerSkin, suffix), players[i].skinNumber);
    }
    stored = stored && playersTree.SetString(kScoreTable, scores.SerializeScores());
    if (!stored) {
        Log("persist", LogLevel::kWarning, "the player database is full; the old file stays");
        return;
    }
    WriteStoreFile(PlayersPath(), playersTree.Serialize(), onlyIfChanged);
}

void ProfileStore::SelectPlayer(std::string_view name, bool skipLoading, bool skipSaving) {
    auto found = std::find_if(players.begin(), players.end(),
                              [name](const PlayerRecord& record) { return record.name == name; });
    if (found == players.end()) {
        current = {std::string(kNoName), std::string(kNoNamePhoto)};
    } else {
        if (hooks_->GameScreenExists() && !skipSaving) {
            WriteOptions();
        }
        current = {found->name, found->photo};
    }
    if (!hooks_->GameScreenExists()) {
        return;
    }
    if (skipLoading) {
        hooks_->RefreshPhoto();
        return;
    }
    const bool ownOptions = ReadOptions();
    hooks_->RefreshPhoto();
    if (!skipSaving) {
        hooks_->CreateGame(ownOptions);
    }
}

void ProfileStore::UseDefaultPlayers() {
    players = DefaultPlayers();
    current = {std::string(kNoName), std::string(kNoNamePhoto)};
}

int ProfileStore::CurrentPlayerIndex() const {
    for (std::size_t i = 0; i < players.size(); ++i) {
        if (players[i].name == current.name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool ProfileStore::LoadAtStart() {
    RemoveLeftoverTemporaries(folder_ / kSaveFolder);
    // A change of several files cut short by a kill is finished before any is read.
    CompleteJournal(JournalPath());
    if (!ReadPlayers()) {
        UseDefaultPlayers();
        scores.Clear();
    }
    return ReadOptions();
}

void ProfileStore::SaveAtEnd() {
    QueuePlayers(false);
    if (hooks_->GameScreenExists()) {
        QueueOptions(false);
    }
    Flush();
}

void ProfileStore::SaveTurn() {
    TellOutcomes();
    // Both files in one step: the row of a game that ended and the end of
    // that game in the player's file reach the disk together or not at all.
    QueuePlayers(true);
    QueueOptions(true);
    SendQueued();
}

} // namespace pelloria
