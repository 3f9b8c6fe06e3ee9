#include "game/VersusDuel.h"

#include "field/FieldRash.h"
#include "field/ShotTrial.h"
#include "game/VersusMatch.h"
#include "game/VersusSavedState.h"

#include <algorithm>

namespace pelloria {

namespace {

// The other side's state as the match's outcome: 0 while it plays.
int OutcomeOf(const VersusSide& side) {
    switch (side.State()) {
    case SideState::kPlaying: return 0;
    case SideState::kWon: return -1;
    case SideState::kLost: return 1;
    }
    return 0;
}

} // namespace

void VersusDuel::Begin(std::uint32_t seed, const std::vector<int>& cells, int level) {
    const VersusSeeds seeds = MatchSeeds(seed);
    computer_ = std::make_unique<VersusSide>(cells, level, seeds);
    balls_.Seed(seeds.balls);
    // The player's arrivals are a stream of their own, apart from the rows'.
    arrivals_.Seed(seeds.rows ^ 0x5A5A5A5Au);
    pendingForPlayer_ = playerSent_ = playerReceived_ = computerOutcome_ = 0;
}

void VersusDuel::Restore(const VersusSavedState& match) {
    pendingForPlayer_ = match.pendingForPlayer;
    playerSent_ = match.playerSent;
    playerReceived_ = match.playerReceived;
    balls_.Seed(match.ballsRandom);
    arrivals_.Seed(match.arrivalsRandom);
    // Saved between the other side's last shot and the player's turn.
    computerOutcome_ = computer_ ? OutcomeOf(*computer_) : 0;
}

void VersusDuel::Save(VersusSavedState& match) const {
    if (computer_) {
        match.computer = computer_->Save();
    }
    match.pendingForPlayer = pendingForPlayer_;
    match.playerSent = playerSent_;
    match.playerReceived = playerReceived_;
    match.ballsRandom = balls_.State();
    match.arrivalsRandom = arrivals_.State();
}

int VersusDuel::PlayerShotLands(const Field& board, int colour, int cell) {
    // The same shot on a copy tells how many balls will fall.
    FieldRash copy;
    copy.CopyCells(board);
    const int sent = BallsSent(LandShot(copy, colour, cell));
    if (computer_) {
        computer_->Receive(sent);
    }
    playerSent_ += sent;
    return sent;
}

void VersusDuel::ComputerTakes(VersusHome& home, int count) {
    if (count <= 0) {
        return;
    }
    home.Noted({VersusEventKind::kComputerTakes, count, 0});
    computer_->TakeArrivals(count);
    if (computer_->State() == SideState::kLost) {
        computerOutcome_ = 1;
    }
}

VersusShot VersusDuel::ComputerShoots(VersusHome& home, CellPoint aim) {
    home.Noted({VersusEventKind::kComputerShoots, aim.x, aim.y});
    const VersusShot shot = computer_->Shoot(aim.x, aim.y);
    pendingForPlayer_ += shot.sent;
    if (const int outcome = OutcomeOf(*computer_); outcome != 0) {
        computerOutcome_ = outcome;
    }
    home.OtherBoardChanged();
    return shot;
}

void VersusDuel::LetBallsArrive(VersusHome& home, int count) {
    count = std::min(count, pendingForPlayer_);
    if (count <= 0) {
        return;
    }
    home.Noted({VersusEventKind::kPlayerTakes, count, 0});
    Field& board = home.HomeBoard();
    bool buried = false;
    for (; count > 0; --count) {
        --pendingForPlayer_;
        const Landing landing = NextLanding(arrivals_, board.Cells(), home.HomeColours());
        ++playerReceived_;
        if (landing.cell < 0) {
            buried = true; // the column is full to the bottom
            break;
        }
        board.Cells()[static_cast<std::size_t>(landing.cell)] = home.HomeColourId(landing.slot);
        home.BallLanded(landing.cell, landing.slot);
    }
    bool won = false;
    if (buried || (board.EndTest(won) && !won)) {
        home.HomeBuried();
    }
}

bool VersusDuel::PlayRecorded(VersusHome& home, const VersusEvent& event) {
    // The player's shots land, and so send their balls, before the next
    // ready turn: there every ball the recording counted has been sent.
    const bool ready = home.HomeReady();
    switch (event.kind) {
    case VersusEventKind::kComputerTakes:
        if (computer_->Pending() < event.a && !ready) {
            return false;
        }
        ComputerTakes(home, std::min(event.a, computer_->Pending()));
        return true;
    case VersusEventKind::kComputerShoots:
        // Inside the field, as every shot the computer chooses is.
        ComputerShoots(home, {std::clamp(event.a, kFieldLeft + 1, kFieldRight - 1),
                              std::clamp(event.b, kFieldTop + 1, kFieldBottom - 1)});
        return true;
    case VersusEventKind::kPlayerTakes:
        if (!ready) {
            return false;
        }
        LetBallsArrive(home, event.a);
        return true;
    }
    return true;
}

VersusCounters VersusDuel::Counters(int outcome) const {
    VersusCounters counters;
    counters.outcome = outcome;
    counters.sent[0] = playerSent_;
    counters.received[0] = playerReceived_;
    if (computer_) {
        counters.computerShots = computer_->Shots();
        counters.sent[1] = computer_->BallsSent();
        counters.received[1] = computer_->BallsReceived();
        counters.computerBoard = computer_->Board().Cells();
    }
    return counters;
}

VersusVerdict VersusDuel::Verdict(bool ownEnd, bool ownWon, bool ready) const {
    // The other side's board ended the match: the player's shot under way
    // comes to rest first, so that the match ends on a board at rest, at the
    // same point of the player's turn however the frames fall.
    if (computerOutcome_ != 0 && (ownEnd || ready)) {
        return {computerOutcome_, true};
    }
    if (ownEnd) {
        return {ownWon ? 1 : -1, false};
    }
    return {};
}

} // namespace pelloria
