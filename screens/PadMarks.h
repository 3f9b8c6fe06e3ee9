#pragma once

#include "platform/PadLayout.h"

#include <string>

namespace pelloria {

// The mark on a gamepad's button in `layout`, in the player's language:
// the lowest face button is "A" on an Xbox pad, "Cross" on a PlayStation
// pad and "B" on a Nintendo pad. Empty for any other key or button.
std::string PadMark(int key, PadLayout layout);

// How a key or button is named to the player: pad buttons by their mark.
std::string ShownKeyName(int key, PadLayout layout);

// The help's words with each face and menu button named by its mark in
// `layout` (the words name them as on an Xbox pad).
std::string WithPadMarks(std::string words, PadLayout layout);

} // namespace pelloria
