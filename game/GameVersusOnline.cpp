#include "game/GameVersusOnline.h"

#include "engine/OClip.h"
#include "game/GameHost.h"
#include "game/PlayerCard.h"
#include "game/VersusMatch.h"
#include "game/VersusReferee.h"
#include "game/VersusResult.h"
#include "platform/Log.h"
#include "platform/Translate.h"

#include <algorithm>
#include <utility>

namespace pelloria {

namespace {

constexpr int kNoticeMs = 3000;
constexpr int kNoticeY = 420;
constexpr int kBoardCentreX = 289;
constexpr int kWaitingTop = 250, kWaitingPitch = 40;

} // namespace

GameVersusOnline::GameVersusOnline(GameHost& host, std::shared_ptr<OnlineVersusLink> link)
    : GameVersus(host), link_(std::move(link)) {
    // A match started from the command line finds the player's own mode in the settings: the
    // match plays Versus's rules and shows its title all the same.
    KeepMode(kVersus);
    ReplaceTitle(GamePicture::kVersusTitle);
    // The server keeps the match; this board's colours are no game of the player's own.
    Recorder().StopWriting();
}

GameVersusOnline::~GameVersusOnline() {
    HideWaiting();
    link_->Leave();
}

int GameVersusOnline::Level() const { return kVersusBoardLevel; }

// The other board is a person's, not a computer's of some strength.
std::string GameVersusOnline::LevelName() const { return Tr("Online"); }

void GameVersusOnline::Start(bool, int, int, int) {
    if (!seed_) {
        ShowWaiting();
        return;
    }
    // Once the match is over, the next start is the result window's: the match is not played
    // again, the screen goes back to the player's own game.
}

void GameVersusOnline::Begin(const OnlineNews& start) {
    seed_ = start.seed;
    side_ = start.side;
    players_ = start.players;
    players_.resize(std::clamp<std::size_t>(players_.size(), 2, std::size_t{kMostVersusPlayers}));
    HideWaiting();
    GameOrig::Start(false, 0, 0, 0);
    BeginMatch(start.seed, nullptr);
    if (Many()) {
        std::vector<std::string> others;
        for (int side = 0; side < static_cast<int>(players_.size()); ++side) {
            if (side != side_) {
                others.push_back(NameOf(side));
            }
        }
        Panel().Hide();
        rivals_ = std::make_unique<VersusRivals>(host_, std::move(others));
    }
}

std::string GameVersusOnline::NameOf(int side) const {
    const std::string* name = side >= 0 && side < static_cast<int>(players_.size())
                                  ? &players_[static_cast<std::size_t>(side)]
                                  : nullptr;
    return !name || name->empty() ? Tr("the other player") : *name;
}

// Another side's event: its board in small, and whether it is out.
void GameVersusOnline::HearOther(const OnlineNews& news) {
    if (!rivals_) {
        if (ComputerSide().Restore(news.state)) {
            Panel().Show(news.state.cells, false);
        }
        return;
    }
    const int at = news.side < side_ ? news.side : news.side - 1;
    rivals_->Show(at, news.state);
    if (news.ended) {
        rivals_->SetMark(at, VersusRivals::Mark::kOut);
    }
}

// The rows are decided as the shot lands and then shown sliding in and appearing. Their colours
// are the ones the server drew (its board after the shot came with the shot), so the player never
// sees balls of this board's own drawing change colour when the server's board takes their place.
void GameVersusOnline::AfterShot(bool hit) {
    GameVersus::AfterShot(hit);
    Field& board = Board();
    const std::vector<int> server = std::exchange(shotBoard_, {});
    if (board.rowsAdded == 0 || !board.rowsSlid || server.size() != board.Cells().size()) {
        return;
    }
    const std::size_t rowCells =
        std::min(static_cast<std::size_t>(kColumns * board.rowsAdded), server.size());
    for (std::size_t cell = 0; cell < rowCells; ++cell) {
        if (board.Cells()[cell] == kEmpty && (server[cell] < 0 || server[cell] > kBlackBall)) {
            return; // the server's rows are not these: its board takes over when it comes
        }
    }
    std::size_t cell = 0;
    board.FillRows([&] { return server[cell++]; });
}

void GameVersusOnline::DealBoard(bool restoring) {
    GameVersus::DealBoard(true);
    if (!restoring && seed_) {
        Board().LayOutBoard(VersusStartBoard(*seed_, StartColours(Level())));
    }
}

bool GameVersusOnline::BoardEnded(bool& won) {
    // The server says when the match is over; until then the board plays on.
    return endHeard_ && GameVersus::BoardEnded(won);
}

void GameVersusOnline::OnFrame(int elapsedMs) {
    TakeNews();
    if (leaving_) {
        host_.LeaveOnlineMatch();
        return;
    }
    if (!seed_) {
        return;
    }
    GameOrig::OnFrame(elapsedMs);
    while (Outcome() == 0 && !queue_.empty() && PlayNews(queue_.front())) {
        queue_.pop_front();
    }
    SendAim();
}

void GameVersusOnline::TakeNews() {
    for (const OnlineNews& news : link_->Take()) {
        Hear(news);
    }
}

void GameVersusOnline::Hear(const OnlineNews& news) {
    using Kind = OnlineNews::Kind;
    const bool own = news.side == side_;
    switch (news.kind) {
    case Kind::kCode:
        code_ = news.text;
        ShowWaiting();
        break;
    case Kind::kStart:
        if (!seed_) {
            Begin(news);
        }
        break;
    case Kind::kShot:
    case Kind::kArrive:
    case Kind::kReady:
    case Kind::kState:
        if (!seed_ || news.side < 0 || news.side >= static_cast<int>(players_.size())) {
            break;
        }
        if (own && news.ended && Many() && !toldOut_) {
            toldOut_ = true;
            Say(Tr("You are out: the others play on"));
        }
        if (own) {
            queue_.push_back(news);
            if (news.kind == Kind::kReady) {
                // Its shot comes before the next ball: a ball loaded with no shot heard means
                // the aim was lost with a connection, and the player may aim again.
                serverReady_ = true;
                aimSent_ = false;
            }
        } else {
            HearOther(news);
        }
        break;
    case Kind::kAway:
    case Kind::kBack:
        if (!own) {
            const bool away = news.kind == Kind::kAway;
            Say(Format(away ? Tr("%s has lost the connection") : Tr("%s is back"),
                       NameOf(news.side).c_str()));
            if (rivals_) {
                rivals_->SetMark(news.side < side_ ? news.side : news.side - 1,
                                 away ? VersusRivals::Mark::kAway : VersusRivals::Mark::kPlaying);
            }
        }
        break;
    case Kind::kEnd: queue_.push_back(news); break;
    case Kind::kAim:
        if (!aimSent_) {
            aim_ = CellPoint{news.x, news.y};
        }
        break;
    case Kind::kRefused:
        // A shot the server did not take is not played: the next one may be.
        aimSent_ = false;
        Log("online", LogLevel::kWarning, news.text);
        break;
    case Kind::kGone:
        if (Outcome() == 0 && !endHeard_) {
            Leave(news.text);
        }
        break;
    }
}

bool GameVersusOnline::PlayNews(const OnlineNews& news) {
    using Kind = OnlineNews::Kind;
    const bool ready = State() == TurnState::kReady && Board().View().State() == ViewState::kIdle;
    switch (news.kind) {
    case Kind::kShot:
        if (!ready) {
            return false;
        }
        aimSent_ = false;
        serverReady_ = false;
        shotBoard_ = news.state.cells;
        Shoot(news.x, news.y);
        return true;
    case Kind::kArrive:
        if (!ready) {
            return false;
        }
        for (const ArrivedBall& ball : news.arrived) {
            if (ball.cell >= 0 && ball.cell < kCells) {
                PlaceArrival(ball.cell, SlotOfColour(ball.colour));
            }
        }
        TakeBoard(news.state.cells, news.state.missesLeft, news.state.missesAllowed);
        return true;
    case Kind::kReady:
    case Kind::kState:
        if (!ready) {
            return false;
        }
        // The server's board is the one that counts: the colours of the rows that came down
        // after a shot are drawn there, and take their place here now.
        TakeBoard(news.state.cells, news.state.missesLeft, news.state.missesAllowed);
        EditIndicator().Show(MissesLeft(), MissesAllowed());
        return true;
    case Kind::kEnd:
        endHeard_ = true;
        if (!ready && State() != TurnState::kWon && State() != TurnState::kLost) {
            return false; // the shot under way comes to rest first
        }
        Finish(news);
        return true;
    default: return true;
    }
}

void GameVersusOnline::Finish(const OnlineNews& end) {
    winner_ = end.winner;
    endWhy_ = end.text;
    endShots_ = end.shots;
    endSent_ = end.sent;
    table_ = end.table;
    const bool won = end.winner == side_;
    const bool cleared = end.text == "cleared";
    Ending ending = Ending::kNone;
    if (end.text != "left") {
        ending = won ? (cleared ? Ending::kPlayerCleared : Ending::kComputerBuried)
                     : (cleared ? Ending::kComputerCleared : Ending::kPlayerBuried);
    }
    Decide(won ? 1 : -1, ending);
}

void GameVersusOnline::OnClick(int x, int y) {
    if (!seed_ || Outcome() != 0) {
        GameVersus::OnClick(x, y); // the celebration is clicked away as always
        return;
    }
    if (!ReadyHere() || !InField(x, y) || aimSent_ || aim_) {
        return;
    }
    aim_ = CellPoint{x, y};
    SendAim();
}

bool GameVersusOnline::ReadyHere() const {
    return State() == TurnState::kReady && Board().View().State() == ViewState::kIdle &&
           queue_.empty();
}

// The aim goes once both the board here and the server have the ball ready.
void GameVersusOnline::SendAim() {
    if (!aim_ || !serverReady_ || aimSent_ || !ReadyHere() || Outcome() != 0) {
        return;
    }
    link_->Shoot(side_, aim_->x, aim_->y);
    aim_.reset();
    aimSent_ = true;
}

bool GameVersusOnline::LeaveIfWaiting() {
    if (seed_) {
        return false;
    }
    Leave({});
    return true;
}

void GameVersusOnline::Leave(const std::string& why) {
    if (!why.empty()) {
        host_.Notice(why);
    }
    link_->Leave();
    leaving_ = true;
}

void GameVersusOnline::Say(const std::string& text) {
    // A long name, or a longer language, is said in smaller letters, as small as the board needs.
    const int font = host_.NewLabel(text, 0)->width <= kFieldRight - kFieldLeft ? 0 : 2;
    if (OClip* label = bannerLabels_.Add(0, kNoticeY, text, font, kNoticeMs)) {
        FitOverBoard(*label, text);
    }
}

void GameVersusOnline::ShowWaiting() {
    HideWaiting();
    std::vector<std::string> lines;
    if (!code_.empty()) {
        lines.push_back(Format(Tr("Match code: %s"), code_.c_str()));
        lines.push_back(Tr("Give it to the other player"));
    }
    lines.push_back(Tr("Waiting for the other player..."));
    lines.push_back(Tr("Esc leaves"));
    int y = kWaitingTop;
    for (const std::string& line : lines) {
        // The code large, what to do with it and how to go on in smaller letters, each
        // within the board.
        const int font = y == kWaitingTop && !code_.empty() ? 0 : 2;
        std::unique_ptr<OClip> label =
            FittedLabel(host_.NewLabel(line, font), line, kFieldRight - kFieldLeft - 16);
        label->x = kBoardCentreX - label->width / 2;
        label->y = y;
        label->z = -900;
        waiting_.push_back(host_.AddSprite(std::move(label)));
        y += kWaitingPitch;
    }
    host_.SortByDepth();
}

void GameVersusOnline::HideWaiting() {
    for (OClip* label : waiting_) {
        host_.RemoveSprite(label);
    }
    waiting_.clear();
}

std::string GameVersusOnline::OpponentName() const {
    if (Many()) {
        return Format(Tr("%d others"), static_cast<int>(players_.size()) - 1);
    }
    return NameOf(1 - side_);
}

std::string GameVersusOnline::EndingText() const {
    const bool won = winner_ == side_;
    if (Many()) {
        const std::string winner = NameOf(winner_);
        if (endWhy_ == "cleared") {
            return won ? Tr("You cleared your board")
                       : Format(Tr("%s cleared the board"), winner.c_str());
        }
        return won ? Tr("You are the last in play")
                   : Format(Tr("%s is the last in play"), winner.c_str());
    }
    const std::string other = OpponentName();
    if (endWhy_ == "left") {
        return winner_ == side_ ? Format(Tr("%s left the match"), other.c_str())
                                : Tr("You left the match");
    }
    if (endWhy_ == "cleared") {
        return won ? Tr("You cleared your board")
                   : Format(Tr("%s cleared the board"), other.c_str());
    }
    return won ? Format(Tr("%s's balls reached the bottom"), other.c_str())
               : Tr("Your balls reached the bottom");
}

void GameVersusOnline::KeepRecord(int outcome) {
    Options& options = host_.Settings();
    ++(outcome > 0 ? options.onlineWins : options.onlineLosses);
}

std::string GameVersusOnline::RecordText() const {
    const Options& options = host_.Settings();
    return Format(Tr("Online: %d won, %d lost"), options.onlineWins, options.onlineLosses);
}

std::vector<std::string> GameVersusOnline::HowItWent() const {
    if (!Many()) {
        return GameVersus::HowItWent();
    }
    for (const VersusPlace& row : table_) {
        if (row.side == side_) {
            return {Format(Tr("Place %d of %d"), row.place, static_cast<int>(players_.size())),
                    Format(Tr("Balls sent %d, received %d"), row.sent, row.received)};
        }
    }
    return {};
}

VersusResult GameVersusOnline::Result() const {
    VersusResult result = GameVersus::Result();
    result.why = EndingText();
    const auto by = [](const std::vector<int>& each, int side) {
        return side >= 0 && side < static_cast<int>(each.size())
                   ? each[static_cast<std::size_t>(side)]
                   : 0;
    };
    // Of two, the other side; of more, the sides are in the table.
    const int other = 1 - side_;
    result.shots = {by(endShots_, side_), by(endShots_, other)};
    result.sent = {by(endSent_, side_), by(endSent_, other)};
    result.record = RecordText();
    if (Many()) {
        result.table = table_;
        result.ownSide = side_;
    } else {
        result.opponent = NameOf(other);
    }
    return result;
}

} // namespace pelloria
