#pragma once

#include "field/FieldGeometry.h"

namespace pelloria {

class Field;

// Picks a shot for scripted games that should get somewhere: the aim that
// removes most balls from the board, else the one that joins most balls of
// its colour, higher rows first. It draws nothing from the game's random
// generator, so a game played with it plays the same again from its clicks.
CellPoint PickShot(const Field& field, int launcherColourId);

} // namespace pelloria
