#pragma once

#include "engine/OEngine.h"
#include "game/LevelPack.h"
#include "persist/Options.h"
#include "platform/Log.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What a game asks of the screen that hosts it and of the process around
// it. The game screen provides it; tests use a stand-in.

namespace pelloria {

class ConfigTree;
class OClip;

// Pictures the game shows besides balls.
enum class GamePicture {
    kScoreDigit, // frame = digit
    kPauseSign,
    kIndicatorSlot,
    kIndicatorBall, // sequence 0 grows from a speck to the ball
    kModeTitle,     // of the mode in the settings
    kVersusTitle,   // of Versus, whatever mode the settings hold
    kYouWinBanner,
    kGameOverBanner,
};

class GameHost {
public:
    virtual ~GameHost() = default;

    // The window object the game draws in: its sprite list owns every sprite
    // of the game, the board's included, and it reports sprites that arrive
    // (a flown shot, a rocket, a black ball that has fallen) to the game's
    // OnSpriteFinished.
    virtual OEngine& Screen() = 0;

    // Sprites made from the loaded pictures, not yet in the list.
    virtual std::unique_ptr<OClip> NewPicture(GamePicture picture) = 0;
    // A line of text in a sprite font (0 the label font).
    virtual std::unique_ptr<OClip> NewLabel(const std::string& text, int font) = 0;
    // The ball picture of colour id 0..7 with the player's skin; null when
    // there is none (the game then draws plain balls).
    virtual const OClip* BallPicture(int colourId) const = 0;

    virtual void PlaySound(int number) = 0;
    virtual void PauseMusic(bool paused) = 0;
    virtual void SetFrameInterval(int milliseconds) = 0;

    // Shows the replay button when a replay of the mode can be watched.
    virtual void RefreshReplayButton() = 0;
    virtual void OpenResults(bool sniper) = 0;
    // Replaces the running game by the next Marathon level; the game must
    // not touch itself after this call.
    virtual void StartNextLevel(int score, int bonus, int levelNumber) = 0;

    virtual Options& Settings() = 0;
    // The current player's options tree, which keeps the interrupted game.
    virtual ConfigTree& SavedGames() = 0;
    // Where the recordings go: the folder that holds save/, and the player.
    virtual std::filesystem::path GameFolder() const = 0;
    virtual std::string PlayerName() const = 0;
    // The shipped level packs (the game runs in its pack's folder), and the player's own.
    virtual std::filesystem::path ShippedLevels() const { return "levels"; }
    std::filesystem::path PlayersLevels() const { return GameFolder() / "levels"; }
    // A level from the editor, played once in place of the chosen one: the
    // game that plays it takes it.
    virtual std::optional<Level> TakeTrialLevel() { return std::nullopt; }
    // That game ended, cleared by `aims` or not.
    virtual void TrialEnded(bool /*cleared*/, const std::vector<CellPoint>& /*aims*/) {}
    // Answers whether a player was just created, and clears that flag.
    virtual bool TakeNewPlayerFlag() = 0;
    // A game state has been saved (the screen then resumes it).
    virtual void MarkGameSaved() = 0;
    // A demonstration or a replay is playing.
    virtual bool Watching() const = 0;
    // The online match on the screen is over or was left before it began: the player's own
    // game comes back, with the menu over it. Done after the frame, not at once.
    virtual void LeaveOnlineMatch() {}
    // Something the player must be told, in a message box and the log.
    virtual void Notice(const std::string& text) { Log("game", LogLevel::kWarning, text); }

    // The screen's sprite list, as the game uses it.
    template <typename Sprite> Sprite* AddSprite(std::unique_ptr<Sprite> sprite) {
        return Screen().AddSprite(std::move(sprite));
    }
    void RemoveSprite(OClip* sprite) { Screen().RemoveSprite(sprite); }
    void SortByDepth() { Screen().SortByDepth(); }
};

} // namespace pelloria
