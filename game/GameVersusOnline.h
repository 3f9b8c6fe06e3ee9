#pragma once

#include "game/GameVersus.h"
#include "game/OnlineVersusLink.h"
#include "game/VersusRivals.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>

namespace pelloria {

// A Versus match against another player through the result server, which keeps the rules: the
// player aims and shoots on the own board as against the computer, but only the aim goes to the
// server, and both boards move as the server's events say, the own one at the game's pace (its
// shots fly when the server has played them, sent balls land when its ball is ready). Nothing
// is kept: a match left is lost. In a match of more than two the other boards stand small
// beside the player's, each with its name, and the end brings the match's table.
class GameVersusOnline : public GameVersus {
public:
    GameVersusOnline(GameHost& host, std::shared_ptr<OnlineVersusLink> link);
    ~GameVersusOnline() override;

    void Start(bool restoring, int score, int oldBonus, int levelNumber) override;
    void Resume() override { Start(false, 0, 0, 0); }
    void SaveState() override {}
    void OnClick(int x, int y) override;
    void OnFrame(int elapsedMs) override;
    bool IsBusy() const override { return true; } // the server may speak at any frame
    // The match goes on whatever the player does: there is no pause.
    void SetPaused(bool) override {}
    int Level() const override;
    std::string LevelName() const override;
    // Rows the own shot brings down take the server's colours, never the board's own draws.
    void AfterShot(bool hit) override;
    VersusResult Result() const override;

    // Before the match has begun: leaves it (the player's own game comes back) and says so.
    bool LeaveIfWaiting();
    bool MatchStarted() const { return seed_.has_value(); }
    const std::string& Code() const { return code_; }
    int OwnSide() const { return side_; }
    // The other players' boards, in a match of more than two.
    const VersusRivals* Rivals() const { return rivals_.get(); }

protected:
    void PlaySides(int) override {} // the server plays the other side
    void DealBoard(bool restoring) override;
    bool BoardEnded(bool& won) override;
    std::string OpponentName() const override;
    std::string StartBanner() const override { return LevelName(); }
    std::string EndingText() const override;
    void KeepRecord(int outcome) override;
    std::string RecordText() const override;
    std::vector<std::string> HowItWent() const override;

private:
    void TakeNews();
    void Hear(const OnlineNews& news);
    void Begin(const OnlineNews& start);
    // The own side's events, in order, each once the board is ready for it; false to wait.
    bool PlayNews(const OnlineNews& news);
    void Finish(const OnlineNews& end);
    void SendAim();
    // The board here has the ball ready and nothing of the server's left to show.
    bool ReadyHere() const;
    void Say(const std::string& text);
    void ShowWaiting();
    void HideWaiting();
    void Leave(const std::string& why);
    bool Many() const { return players_.size() > 2; }
    std::string NameOf(int side) const;
    void HearOther(const OnlineNews& news);

    std::shared_ptr<OnlineVersusLink> link_;
    std::deque<OnlineNews> queue_; // the own side's events and the end, not yet shown
    std::optional<std::uint32_t> seed_;
    std::string code_;
    int side_ = 0;
    std::vector<std::string> players_;
    std::unique_ptr<VersusRivals> rivals_; // with more than two
    bool serverReady_ = false;             // the server has loaded our ball
    std::optional<CellPoint> aim_;         // a shot asked for, not yet sent
    bool aimSent_ = false;                 // sent, its event not yet here
    bool endHeard_ = false;                // the server has decided the match
    bool leaving_ = false;
    std::string endWhy_;
    int winner_ = -1;
    std::vector<int> endShots_;
    std::vector<int> endSent_;
    std::vector<VersusPlace> table_;
    std::vector<int> shotBoard_;  // the server's board after the own shot under way
    bool toldOut_ = false;        // the player has been told the own board is out
    std::vector<OClip*> waiting_; // the code and how to go on, while no match has begun
};

} // namespace pelloria
