#pragma once

#include <functional>
#include <string>

namespace pelloria {

// What the menus and questions ask of the game screen. Each hook may be left
// empty: the dialog then does only its own part.
struct GameLink {
    std::function<bool()> gameUnderWay;       // a game with progress that a change would lose
    std::function<bool()> gameHasScore;       // the running game has scored already
    std::function<void()> leaveDemonstration; // stop watching a demonstration or replay
    std::function<void()> newGame;            // a new game of the current mode and level
    std::function<void()> restartGame;        // the running mode again, at the current level
    std::function<void()> applySkins;         // the running game takes the ball pictures
    std::function<void()> applySpeed;         // the frame interval from the speed setting
    std::function<void()> quit;               // end the program (default: close the main window)
    std::function<void()> levelSelect;        // open the puzzle levels' select
    // An online Versus match the way the options say, through their server; `code` is the
    // match to join.
    // `players` is how many play a new match (2 to 5).
    std::function<void(const std::string& code, int players)> playOnline;

    bool GameUnderWay() const { return gameUnderWay && gameUnderWay(); }
    bool GameHasScore() const { return gameHasScore && gameHasScore(); }
    static void Run(const std::function<void()>& hook) {
        if (hook) {
            hook();
        }
    }
};

// The sound and music players as the options window drives them; the game
// uses the process-wide players, tests a recorder.
class AudioLink {
public:
    virtual ~AudioLink() = default;
    virtual bool DirectSound();           // the sound player's actual mode
    virtual bool SetDirectSound(bool on); // false: the mode could not be had
    virtual void EnableSound(bool on);
    virtual void SetSoundVolume(int volume); // 0..65535
    virtual void PlaySample();               // the effect a volume change lets hear
    virtual bool MusicPlaying();
    virtual void StartMusic(); // a random piece
    virtual void StopMusic();
    virtual void SetMusicVolume(int volume); // 0..65535

    // The process-wide players.
    static AudioLink& Players();
};

} // namespace pelloria
