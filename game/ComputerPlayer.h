#pragma once

#include "field/FieldGeometry.h"
#include "game/VersusSide.h"
#include "platform/GameRandom.h"

#include <cstdint>
#include <optional>
#include <string_view>

// The computer players of Versus. Four strengths, named as the skill
// levels, differ in how widely and how deep they search (throw-away copies
// of the board, the game's own flight and burst rules), in deliberate
// aiming error and in how long they take; the demonstration's player joins
// them as a contestant with its own search unchanged.

namespace pelloria {

enum class Contestant { kEasyRide, kNovice, kExpert, kMaster, kDemo };

struct Strength {
    int angles;      // evenly spread aiming angles tried one shot ahead
    int followUps;   // best first shots searched again with the waiting ball; 0 none
    double aimError; // most degrees a shot strays from the chosen angle
    int thinkMs;     // time from a ball being ready to the shot
};

const Strength& StrengthOf(Contestant contestant);

// "easy", "novice", "expert", "master" or "demo" (also the skill level's
// number 0..3 and its shown name); empty when unknown.
std::optional<Contestant> ParseContestant(std::string_view text);
// The short name used on the command line and in statistics.
std::string_view ContestantName(Contestant contestant);

class ComputerPlayer {
public:
    ComputerPlayer(Contestant contestant, std::uint32_t seed);

    // Where to shoot next on `side`, aiming error included. Works on copies:
    // safe to call on a thread of its own with a copy of the side's board.
    CellPoint Choose(const VersusSide& side);
    Contestant Who() const { return contestant_; }
    int ThinkMs() const;

private:
    CellPoint Search(const VersusSide& side);
    CellPoint Demonstrate(const VersusSide& side);

    Contestant contestant_;
    GameRandomState random_;
};

// The aiming point inside the field for a shot leaving the launcher at
// `degrees` (0 to the right, 90 straight up).
CellPoint AimAt(double degrees);
// The angle of the shot towards (x, y).
double AngleOf(CellPoint point);

} // namespace pelloria
