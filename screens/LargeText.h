#pragma once

#include "engine/OClip.h"
#include "engine/OEngine.h"

#include <string_view>
#include <vector>

namespace pelloria {

// The large sprite letters of the questions, each a bouncing ABallStr.
namespace largetext {
inline constexpr int kSpacing = 22; // from one letter to the next
inline constexpr int kDropHeight = 165;
inline constexpr int kQuestionShift = 15; // "?" stands this much further left
inline constexpr int kLongestWaitMs = 500;
} // namespace largetext

// The picture of a character in the letter sprite, or -1 for one it lacks.
int LargeLetterPicture(char32_t c);

// Writes `text` in large letters on `host`, one sprite per character from
// (x, y): x = -1 centres the line, y = -1 puts it a third down the free
// height. Each letter waits a moment above its place, then drops onto it.
// Returns the sprites, which the host owns.
std::vector<OClip*> AddLargeText(OEngine& host, const OClip& letters, std::string_view text, int x,
                                 int y);

} // namespace pelloria
