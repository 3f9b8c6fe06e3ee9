#pragma once

#include "field/AimGuide.h"

#include <memory>
#include <vector>

namespace pelloria {

class OClip;
class OEngine;

// What the game screen draws while it waits for a shot: the aim guide (a
// dotted path to where the ball would stop and a faint ghost ball in its
// cell) or, without the guide, a short arrow from the launcher, whichever
// aims: mouse, keyboard or gamepad. The sprites live in the screen's list and only move
// when the aim or the board changes, so a still screen stays asleep.
class AimSprites {
public:
    static constexpr double kDotSpacing = 14;
    static constexpr int kMostDots = 160;
    static constexpr int kArrowDots = 5;
    static constexpr int kGhostTransparency = 170;

    explicit AimSprites(OEngine& screen);
    ~AimSprites();
    AimSprites(const AimSprites&) = delete;
    AimSprites& operator=(const AimSprites&) = delete;

    // The guide, with a ghost of `ball` (a ball picture) in its cell.
    void ShowGuide(const AimGuide& guide, const OClip* ball);
    // The arrow towards `degrees` from straight up.
    void ShowArrow(double degrees);
    void Hide();
    // The screen lets go of every sprite (it is cleared): make them anew.
    void Forget();

    bool GuideShown() const { return guideShown_; }
    bool ArrowShown() const { return arrowShown_; }
    int GhostCell() const { return ghostCell_; }

private:
    void MakeSprites();
    void Place(OClip& sprite, double centreX, double centreY);
    void Conceal(OClip* sprite);

    OEngine& screen_;
    std::vector<OClip*> dots_;
    std::vector<OClip*> arrow_;
    OClip* ghost_ = nullptr;
    const OClip* ghostSource_ = nullptr;
    int ghostCell_ = -1;
    bool guideShown_ = false;
    bool arrowShown_ = false;
};

} // namespace pelloria
