#pragma once

namespace pelloria {

// Where a gamepad's face buttons carry which marks. The game's pad codes
// name buttons by their place (A the lowest, B the right, X the left, Y the
// top, as on an Xbox pad); a PlayStation pad marks them with shapes and a
// Nintendo pad swaps the letters.
enum class PadLayout { kXbox, kPlayStation, kNintendo };

// The layout of the gamepad last plugged in or pressed; Xbox's until then.
PadLayout PadLayoutInUse();
void SetPadLayoutInUse(PadLayout layout);

// The layout of one of SDL's controller types (SDL_GameControllerType).
PadLayout PadLayoutOfType(int sdlControllerType);

} // namespace pelloria
