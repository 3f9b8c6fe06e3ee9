/*
 * Referees a match of two to five seats, each with its own VersusSide built from the same board
 * and seeds. Shoot lands the shooter's arrivals, plays the shot, sends its attack to
 * RoomiestOpponent and judges the shooter. A side goes out when buried or when it leaves; PutOut
 * logs the order in out_ and names the last side in play as winner, while clearing a board wins
 * outright. Places ranks the seats from the winner, the boards in play and the out order.
 */
#include "game/VersusReferee.h"

#include "game/VersusContest.h"
#include "game/VersusMatch.h"
#include "game/VersusSide.h"

#include <algorithm>

namespace pelloria {

int RoomiestOpponent(const std::vector<int>& ballsOnBoard, const std::vector<bool>& inPlay,
                     int shooter) {
    // The strict comparison keeps the lowest seat on a tie; for example, balls {30, 12, 12, 40}
    // with shooter 0 give seat 1. inPlay must be at least as long as ballsOnBoard.
    int best = -1;
    for (int side = 0; side < static_cast<int>(ballsOnBoard.size()); ++side) {
        if (side != shooter && inPlay[side] &&
            (best < 0 || ballsOnBoard[side] < ballsOnBoard[best])) {
            best = side;
        }
    }
    return best;
}

VersusReferee::VersusReferee(std::uint32_t seed, int players)
    : left_(static_cast<std::size_t>(std::clamp(players, 2, kMostVersusPlayers)), false) {
    // As a two-sided match deals: one board and one ball sequence for all.
    const std::vector<int> board = VersusStartBoard(seed, StartColours(kVersusBoardLevel));
    for (std::size_t side = 0; side < left_.size(); ++side) {
        sides_.push_back(std::make_unique<VersusSide>(board, kVersusBoardLevel, MatchSeeds(seed)));
    }
}

VersusReferee::~VersusReferee() = default;

RefereeShot VersusReferee::Shoot(int side, int x, int y) {
    if (Over() || !InPlay(side)) {
        return {};
    }
    Arrive(side);
    // The arrivals can bury the shooter or end the match, so both checks repeat before the shot.
    if (Over() || !InPlay(side)) {
        return {};
    }
    const VersusShot shot = sides_[side]->Shoot(x, y);
    // to stays -1 unless balls were sent and some opponent is still in play; when none is, the
    // sent balls go nowhere.
    RefereeShot played = {shot.trial.cell, shot.trial.burst, shot.trial.fallen,
                          shot.sent,       shot.rowsAdded,   SettleMs(shot)};
    if (shot.sent > 0) {
        std::vector<bool> inPlay(sides_.size());
        for (int each = 0; each < Players(); ++each) {
            inPlay[each] = InPlay(each);
        }
        played.to = RoomiestOpponent(BallsOnBoards(), inPlay, side);
        if (played.to >= 0) {
            sides_[played.to]->Receive(shot.sent);
        }
    }
    // Only the shooter is judged here; a receiving side is judged at its own Arrive or Shoot.
    Judge(side);
    return played;
}

std::vector<ArrivedBall> VersusReferee::Arrive(int side) {
    if (Over() || !InPlay(side)) {
        return {};
    }
    std::vector<ArrivedBall> arrived = sides_[side]->TakeArrivals();
    Judge(side);
    return arrived;
}

void VersusReferee::Leave(int side) {
    if (!Over() && InPlay(side)) {
        // left_ lets Ended report the leaver, since its VersusSide is still playing.
        left_[side] = true;
        PutOut(side, "left");
    }
}

void VersusReferee::Judge(int side) {
    switch (sides_[side]->State()) {
    case SideState::kWon:
        winner_ = side;
        why_ = "cleared";
        break;
    // A buried side is put out rather than ending the match, so in a match of two the other side
    // wins with "buried".
    case SideState::kLost: PutOut(side, "buried"); break;
    case SideState::kPlaying: break;
    }
}

void VersusReferee::PutOut(int side, const char* why) {
    out_.push_back(side);
    // Fires only when exactly one side remains; for example, with four seats the third side out
    // makes the survivor the winner, with the why of that last exit.
    if (out_.size() + 1 == sides_.size()) {
        for (int each = 0; each < Players(); ++each) {
            if (InPlay(each)) {
                winner_ = each;
                why_ = why;
            }
        }
    }
}

bool VersusReferee::InPlay(int side) const {
    // A seat out of range counts as not in play, so Shoot, Arrive and Leave ignore it.
    return side >= 0 && side < Players() && std::find(out_.begin(), out_.end(), side) == out_.end();
}

std::vector<int> VersusReferee::BallsOnBoards() const {
    std::vector<int> balls;
    for (const auto& side : sides_) {
        const std::vector<int>& cells = side->Board().Cells();
        balls.push_back(static_cast<int>(
            std::count_if(cells.begin(), cells.end(), [](int cell) { return cell != kEmpty; })));
    }
    return balls;
}

// For example, with four seats where seat 1 cleared, seat 0 went out, and seats 2 and 3 hold 20
// and 15 balls, the order is 1, 3, 2, 0 and the result is {4, 1, 3, 2}.
std::vector<int> VersusReferee::Places() const {
    std::vector<int> order;
    if (winner_ >= 0) {
        order.push_back(winner_);
    }
    std::vector<int> playing;
    for (int side = 0; side < Players(); ++side) {
        // The winner is also in play, so it is excluded here to keep it from appearing twice.
        if (side != winner_ && InPlay(side)) {
            playing.push_back(side);
        }
    }
    const std::vector<int> balls = BallsOnBoards();
    std::stable_sort(playing.begin(), playing.end(),
                     [&](int a, int b) { return balls[a] < balls[b]; });
    order.insert(order.end(), playing.begin(), playing.end());
    // out_ is reversed so the last side out ranks above those that went out earlier.
    order.insert(order.end(), out_.rbegin(), out_.rend());
    std::vector<int> places(sides_.size(), 0);
    for (std::size_t place = 0; place < order.size(); ++place) {
        places[order[place]] = static_cast<int>(place) + 1;
    }
    return places;
}

int VersusReferee::Pending(int side) const { return sides_[side]->Pending(); }

VersusSideState VersusReferee::State(int side) const { return sides_[side]->Save(); }

bool VersusReferee::Ended(int side) const {
    return sides_[side]->State() != SideState::kPlaying || left_[side];
}

bool VersusReferee::Cleared(int side) const { return sides_[side]->State() == SideState::kWon; }

int VersusReferee::Shots(int side) const { return sides_[side]->Shots(); }

int VersusReferee::Sent(int side) const { return sides_[side]->BallsSent(); }

int VersusReferee::Received(int side) const { return sides_[side]->BallsReceived(); }

} // namespace pelloria
