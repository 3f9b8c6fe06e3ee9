#pragma once

#include "engine/OClip.h"
#include "engine/OEngine.h"

#include <string_view>
#include <vector>

namespace pelloria {

// One character of a line in the large sprite letters: it waits a moment,
// drops from above onto its place and bounces there until it rests.
class ABallStr : public OClip {
public:
    static constexpr int kSpacing = 22; // from one letter to the next
    static constexpr int kDropHeight = 165;
    static constexpr int kQuestionShift = 15; // "?" stands this much further left
    static constexpr int kMaxBounces = 5;

    // A copy of the letter sprite showing `picture`, to come to rest at (x, y)
    // after `delayMs`; `startSpeed` in pixels per 10 ms.
    ABallStr(const OClip& letters, int picture, double x, double y, int delayMs, double startSpeed);

    void Animate(int elapsedMs) override;

    // The picture of a character, or -1 for a character the sprite lacks.
    static int PictureOf(char c);
    bool Resting() const { return resting_; }
    int Bounces() const { return bounces_; }

    // Plays the first bounce's tick; tests may silence it.
    static void (*bounceSound)();

private:
    double restY_;
    int delayMs_;
    double startSpeed_;
    double fallSeconds_ = 0; // since the current fall began
    double speed_ = 0;       // pixels per 10 ms, downwards positive
    bool falling_ = false;
    bool resting_ = false;
    int bounces_ = 0;
};

// Writes `text` in large letters on `host`, one sprite per character from
// (x, y): x = -1 centres the line, y = -1 puts it a third down the free
// height. Returns the sprites, which the host owns.
std::vector<OClip*> AddLargeText(OEngine& host, const OClip& letters, std::string_view text, int x,
                                 int y);

} // namespace pelloria
