#include "game/VersusReferee.h"

#include "game/VersusContest.h"
#include "game/VersusMatch.h"

namespace pelloria {

VersusReferee::VersusReferee(std::uint32_t seed) : match_(std::make_unique<VersusMatch>(seed)) {}

VersusReferee::~VersusReferee() = default;

RefereeShot VersusReferee::Shoot(int side, int x, int y) {
    const VersusShot shot = match_->Shoot(side, x, y);
    return {shot.trial.cell, shot.trial.burst, shot.trial.fallen,
            shot.sent,       shot.rowsAdded,   SettleMs(shot)};
}

std::vector<ArrivedBall> VersusReferee::Arrive(int side) { return match_->Arrive(side); }

int VersusReferee::Pending(int side) const { return match_->Side(side).Pending(); }

VersusSideState VersusReferee::State(int side) const { return match_->Side(side).Save(); }

bool VersusReferee::Ended(int side) const {
    return match_->Side(side).State() != SideState::kPlaying;
}

bool VersusReferee::Cleared(int side) const {
    return match_->Side(side).State() == SideState::kWon;
}

bool VersusReferee::Over() const { return match_->Over(); }

int VersusReferee::Winner() const { return match_->Winner(); }

int VersusReferee::Shots(int side) const { return match_->Side(side).Shots(); }

int VersusReferee::Sent(int side) const { return match_->Side(side).BallsSent(); }

} // namespace pelloria
