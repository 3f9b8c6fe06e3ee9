/*
 * Maps each mode number to a fixed entry holding its title and menu pictures, its menu text marked
 * for later translation, and two factory functions that build the game which plays the mode and
 * the one that replays it. Strategy, Sniper and Marathon share the same pair of classes. PlayOf
 * falls back to Strategy's entry for a number that names no mode, and SkillLevelName translates a
 * level's English name unless English is asked for.
 */
#include "game/ModePlay.h"

#include "game/GameOrig.h"
#include "game/GamePuzzle.h"
#include "game/GamePuzzleSaved.h"
#include "game/GameSaved.h"
#include "game/GameSavedTime.h"
#include "game/GameTime.h"
#include "game/GameVersus.h"
#include "game/GameVersusSaved.h"
#include "game/ReplayRecorder.h"
#include "packnames/AssetNames.h"
#include "platform/Translate.h"

namespace pelloria {

namespace {

namespace names = assetnames;

// Each instantiation is a plain function, so its address fits the play pointer of ModePlay inside
// the constexpr table.
template <typename G> std::unique_ptr<Game> Play(GameHost& host) {
    return std::make_unique<G>(host);
}

// The replaying game takes ownership of the recorder it reads from.
template <typename G>
std::unique_ptr<Game> Replay(GameHost& host, std::unique_ptr<ReplayRecorder> replay) {
    return std::make_unique<G>(host, std::move(replay));
}

// Indexed by the mode's number, as kModeRecords.
constexpr std::array<ModePlay, kModeCount> kModePlays{{
    {names::kStrategyTitle, names::kModePictureStrategy,
     TrNoop("<b>Strategy</b><br>Take your time: new rows come down only after a number of misses."),
     Play<GameOrig>, Replay<GameSaved>},
    {names::kArcadeTitle, names::kModePictureStrategy + 1,
     TrNoop("<b>Arcade</b><br>Be quick: new rows come down with time, whatever you do."),
     Play<GameTime>, Replay<GameSavedTime>},
    {names::kSniperTitle, names::kModePictureStrategy + 2,
     TrNoop("<b>Sniper</b><br>Clear the board in as few shots as you can; every shot counts."),
     Play<GameOrig>, Replay<GameSaved>},
    {names::kMarathonTitle, names::kModePictureStrategy + 3,
     TrNoop("<b>Marathon</b><br>Black balls that never burst, and a harder board after every "
            "cleared one."),
     Play<GameOrig>, Replay<GameSaved>},
    {names::kVersusTitle, kNoMenuPicture,
     TrNoop("<b>Versus</b><br>Race the computer on two equal boards: every ball you drop beyond "
            "the first two of a shot lands on its board. The skill level is its strength."),
     Play<GameVersus>, Replay<GameVersusSaved>},
    {names::kPuzzleTitle, kNoMenuPicture,
     TrNoop("<b>Puzzle</b><br>Designed boards, each one solvable: clear the board within its "
            "shots. No rows come down."),
     Play<GamePuzzle>, Replay<GamePuzzleSaved>},
}};

} // namespace

const char* SkillLevelName(int level, bool english) {
    // The English name is the key Tr looks up, so the table of names needs no second, translated
    // copy.
    const char* name = SkillLevelEnglish(level);
    return english ? name : Tr(name);
}

const ModePlay& PlayOf(int mode) {
    // The mode is checked before it indexes the table, so an unknown number never reads past its
    // entries.
    return kModePlays[static_cast<std::size_t>(IsGameMode(mode) ? mode : kStrategy)];
}

} // namespace pelloria
