/*
 * Makes and moves the aim sprites. MakeSprites adds the guide dots and the graded arrow dots to
 * the screen once. ShowGuide and ShowArrow place them, each hiding the other's sprites, and Hide
 * conceals everything. The screen holds the sprites and this class keeps only pointers, which
 * Forget drops after the screen is cleared. The ghost ball is rebuilt only when the ball picture
 * changes, and Place and Conceal touch a sprite only when its place or visibility would change.
 */
#include "game/AimSprites.h"

#include "engine/OClip.h"
#include "engine/OEngine.h"
#include "field/ABall.h"
#include "game/ClipTransparency.h"

#include <algorithm>
#include <cmath>

namespace pelloria {

namespace {

constexpr int kKey = 0xFF00FF;
constexpr double kGuideDepth = -14; // over the board, under the flying ball
constexpr double kArrowLength = 72; // from the launcher's centre
// Clear of the launcher's ball, which changes under it as the next loads.
constexpr double kArrowStart = 24;

// A round dot of `diameter` pixels with a soft edge and a dark rim, so it
// shows on light balls and on the dark backdrop alike.
std::unique_ptr<OClip> Dot(int diameter, int colour) {
    auto bitmap = std::make_unique<OBitmap>(diameter, diameter, nullptr, kKey);
    // The mask is created after the fill and then written pixel by pixel below.
    bitmap->Fill();
    bitmap->CreateMask();
    std::uint8_t* mask = bitmap->Mask();
    const double radius = diameter / 2.0;
    for (int y = 0; y < diameter; ++y) {
        for (int x = 0; x < diameter; ++x) {
            const double distance = std::hypot(x + 0.5 - radius, y + 0.5 - radius);
            // Cover is how far the pixel centre lies inside the circle, capped at 1. The mask
            // takes 255 minus it: 0 well inside, 255 outside, and a blend across the edge.
            const double cover = std::clamp(radius - distance, 0.0, 1.0);
            // The outermost 1.2 pixels of the radius take the rim colour.
            bitmap->SetPixel(x, y, distance > radius - 1.2 ? 0x202830 : colour);
            mask[y * diameter + x] = static_cast<std::uint8_t>(255 - cover * 255);
        }
    }
    auto clip = std::make_unique<OClip>();
    clip->AddFrame(std::move(bitmap));
    // One frame, still and stopped, and hidden until Place shows it.
    clip->moving = false;
    clip->stopped = true;
    clip->z = kGuideDepth;
    clip->visible = false;
    return clip;
}

} // namespace

AimSprites::AimSprites(OEngine& screen) : screen_(screen) {}

AimSprites::~AimSprites() = default;

void AimSprites::MakeSprites() {
    // Sprites are made only once; after Forget empties the lists, the next call makes them again.
    if (!dots_.empty()) {
        return;
    }
    for (int i = 0; i < kMostDots; ++i) {
        dots_.push_back(screen_.AddSprite(Dot(6, 0xFFFFFF)));
    }
    for (int i = 0; i < kArrowDots; ++i) {
        // Each arrow dot is two pixels wider than the last, 6 to 14 across for five, so the arrow
        // widens away from the launcher.
        arrow_.push_back(screen_.AddSprite(Dot(6 + 2 * i, 0xFFE082)));
    }
}

void AimSprites::Forget() {
    dots_.clear();
    arrow_.clear();
    // Pointers only: nothing is removed from the screen here.
    ghost_ = nullptr;
    ghostSource_ = nullptr;
    guideShown_ = arrowShown_ = false;
    ghostCell_ = -1;
}

// Shown centred on the point; unchanged when it is there already, so that a
// still aim leaves nothing to draw.
void AimSprites::Place(OClip& sprite, double centreX, double centreY) {
    // Flooring maps the same centre to the same pixel, so an unchanged aim compares equal and is
    // left alone.
    const double x = std::floor(centreX - sprite.width / 2.0);
    const double y = std::floor(centreY - sprite.height / 2.0);
    if (sprite.x != x || sprite.y != y || !sprite.visible) {
        sprite.x = x;
        sprite.y = y;
        screen_.SetVisible(&sprite, true);
    }
}

void AimSprites::Conceal(OClip* sprite) {
    if (sprite && sprite->visible) {
        screen_.SetVisible(sprite, false);
    }
}

void AimSprites::ShowGuide(const AimGuide& guide, const OClip* ball) {
    MakeSprites();
    for (OClip* point : arrow_) {
        Conceal(point);
    }
    arrowShown_ = false;
    const std::vector<GuidePoint> dots = GuideDots(guide, kDotSpacing);
    for (std::size_t i = 0; i < dots_.size(); ++i) {
        // Sprites past the path's dots are hidden; a path with more dots than kMostDots is cut
        // there.
        if (dots_[i] && i < dots.size()) {
            Place(*dots_[i], dots[i].x, dots[i].y);
        } else {
            Conceal(dots_[i]);
        }
    }
    // A new ghost is made only for a different ball picture, and the old ghost leaves the screen
    // first.
    if (ball && ball != ghostSource_) {
        if (ghost_) {
            screen_.RemoveSprite(ghost_);
        }
        auto ghost = std::make_unique<OClip>(*ball);
        // Shows the full-ball frame, or the last frame if the picture has fewer; a picture with no
        // frames gives frame 0.
        ghost->SetFrame(std::min(ABall::kFullFrame, std::max(0, ghost->frameCount - 1)), 0);
        ghost->moving = false;
        ghost->stopped = true;
        // Half a step above the dots.
        ghost->z = kGuideDepth + 0.5;
        SetClipTransparency(*ghost, kGhostTransparency);
        ghost_ = screen_.AddSprite(std::move(ghost));
        ghostSource_ = ball;
    }
    // The ghost goes to the path's last corner; with no corners it stays where it was.
    if (ghost_ && !guide.corners.empty()) {
        const GuidePoint cell = guide.corners.back();
        Place(*ghost_, cell.x, cell.y);
    }
    ghostCell_ = guide.cell;
    guideShown_ = true;
}

void AimSprites::ShowArrow(double degrees) {
    MakeSprites();
    // The guide's dots and ghost are hidden first, and Hide also resets ghostCell_.
    if (guideShown_) {
        Hide();
    }
    const double radians = degrees * 3.14159265358979 / 180;
    for (std::size_t i = 0; i < arrow_.size(); ++i) {
        if (arrow_[i]) {
            // Dots are spread evenly from kArrowStart to kArrowLength: with five, at 24, 36, 48,
            // 60 and 72 pixels. The division needs at least two dots.
            const double along =
                kArrowStart + (kArrowLength - kArrowStart) * i / (arrow_.size() - 1);
            // Because y grows downward, the cosine is subtracted so that 0 degrees points up.
            Place(*arrow_[i], kShotStartX + std::sin(radians) * along,
                  kShotStartY - std::cos(radians) * along);
        }
    }
    arrowShown_ = true;
}

void AimSprites::Hide() {
    for (OClip* dot : dots_) {
        Conceal(dot);
    }
    for (OClip* point : arrow_) {
        Conceal(point);
    }
    Conceal(ghost_);
    guideShown_ = arrowShown_ = false;
    ghostCell_ = -1;
}

} // namespace pelloria
