/*
 * Paints the ball, particle, skin, shadow and icon images with cairo and assembles them into
 * ClpFiles. Sphere is the one painter they all share: given a centre, radius, palette and look it
 * draws a lit ball, and BallImage places one sphere on a 32 x 32 masked canvas, optionally
 * squashed. Sequence turns a run of consecutive images into frames, so each sprite function pushes
 * its images first and then a sequence over their indices. Colour ids index kPalettes directly, so
 * they must lie in 0..7.
 */
#include "assets/BallArt.h"

#include "assets/Canvas.h"
#include "engine/OClip.h"

#include <algorithm>
#include <cmath>

namespace pelloria::assets {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Side of a ball canvas in pixels; a full ball has diameter 32.
constexpr int kBall = 32;
// Frames of growth, numbered 0..14; frame 14 is the full ball.
constexpr int kGrowthFrames = 15;

struct Palette {
    // Colours as 0xRRGGBB, unpacked by SetColour, AddStop and Mix.
    int base, light, dark;
};

// Clear hues far apart, bright enough for a glossy casual look.
const Palette kPalettes[assetnames::kBallColours] = {
    {0xE8322E, 0xFFA090, 0x6E0A10}, // red
    {0xF7C21B, 0xFFF4A8, 0x7E4E00}, // yellow
    {0x35B548, 0xBDF7A8, 0x0B5220}, // green
    {0x2F7DE1, 0xAAD6FF, 0x0A2A70}, // blue
    {0x9B4BD6, 0xE6C8FF, 0x3A0E62}, // purple
    {0x1CC2C9, 0xB8FBFF, 0x045A62}, // cyan
    {0x2B2E38, 0x8E96AE, 0x040507}, // black
    {0xF4F6FC, 0xFFFFFF, 0x98A2BC}, // white sparkle
};

// Skin looks in the order SkinSprite pushes them, matching kSkinClassic through kSkinJelly.
enum class Look { kClassic, kSymbol, kMarble, kJelly };

// A five-pointed star, also the sparkle.
void Star(cairo_t* cr, double cx, double cy, double outer, double inner, double turn = 0) {
    cairo_new_path(cr);
    // Ten vertices 36 degrees apart, alternating outer and inner radius; with turn 0 the first
    // point is straight up, at angle -pi/2.
    for (int i = 0; i < 10; ++i) {
        const double angle = turn - kPi / 2 + i * kPi / 5;
        const double radius = i % 2 == 0 ? outer : inner;
        if (i == 0) {
            cairo_move_to(cr, cx + radius * std::cos(angle), cy + radius * std::sin(angle));
        } else {
            cairo_line_to(cr, cx + radius * std::cos(angle), cy + radius * std::sin(angle));
        }
    }
    cairo_close_path(cr);
}

// The symbol that tells colour `id` apart without its hue.
void SymbolPath(cairo_t* cr, int id, double cx, double cy, double s) {
    cairo_new_path(cr);
    // Ids 0..5 each have a shape of their own; any other id reaches the cross, which Sphere draws
    // only for id 6.
    switch (id) {
    case 0: // heart
        cairo_move_to(cr, cx, cy + 0.55 * s);
        cairo_curve_to(cr, cx - 1.1 * s, cy - 0.1 * s, cx - 0.5 * s, cy - 0.85 * s, cx,
                       cy - 0.3 * s);
        cairo_curve_to(cr, cx + 0.5 * s, cy - 0.85 * s, cx + 1.1 * s, cy - 0.1 * s, cx,
                       cy + 0.55 * s);
        cairo_close_path(cr);
        break;
    case 1: Star(cr, cx, cy, 0.75 * s, 0.32 * s); break;
    case 2: // triangle
        cairo_move_to(cr, cx, cy - 0.7 * s);
        cairo_line_to(cr, cx + 0.7 * s, cy + 0.5 * s);
        cairo_line_to(cr, cx - 0.7 * s, cy + 0.5 * s);
        cairo_close_path(cr);
        break;
    case 3: // diamond
        cairo_move_to(cr, cx, cy - 0.75 * s);
        cairo_line_to(cr, cx + 0.55 * s, cy);
        cairo_line_to(cr, cx, cy + 0.75 * s);
        cairo_line_to(cr, cx - 0.55 * s, cy);
        cairo_close_path(cr);
        break;
    case 4: // square
        cairo_rectangle(cr, cx - 0.5 * s, cy - 0.5 * s, s, s);
        break;
    case 5: // ring
        cairo_arc(cr, cx, cy, 0.6 * s, 0, 2 * kPi);
        // The inner circle runs the other way, so under the default non-zero fill rule it becomes
        // a hole.
        cairo_arc_negative(cr, cx, cy, 0.3 * s, 2 * kPi, 0);
        cairo_close_path(cr);
        break;
    default: // cross
        for (double a : {kPi / 4, -kPi / 4}) {
            // Each arm is transformed inside its own save and restore so the second rotation does
            // not add to the first; the path outlives the restore and both arms fill together.
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_rotate(cr, a);
            cairo_rectangle(cr, -0.7 * s, -0.17 * s, 1.4 * s, 0.34 * s);
            cairo_restore(cr);
        }
        break;
    }
}

// A shaded sphere: body gradient lit from the upper left, a soft rim light
// at the lower right, contact shading at the bottom, a specular highlight.
void Sphere(cairo_t* cr, double cx, double cy, double r, const Palette& p, Look look, int id,
            double glint = -1) {
    cairo_save(cr);
    CirclePath(cr, cx, cy, r);
    // Everything up to the restore is clipped to the ball.
    cairo_clip(cr);

    // Jelly moves the light 30% of the way to white and pushes the middle stop out to 0.6, so more
    // of the ball stays light.
    const int light = look == Look::kJelly ? Mix(p.light, 0xFFFFFF, 0.3) : p.light;
    // The light spreads from a circle 0.05 r wide, up and left of centre, out to a 1.25 r circle
    // around the centre, so the dark stop falls outside the clipped ball.
    SetShading(cr, cx - 0.35 * r, cy - 0.42 * r, 0.05 * r, cx, cy, 1.25 * r, light,
               look == Look::kJelly ? 0.6 : 0.45, p.base, p.dark);
    cairo_paint(cr);

    if (look == Look::kMarble) {
        // Soft swirling bands of a lighter tint.
        cairo_set_line_width(cr, r * 0.22);
        // Five waves 0.45 r apart, each 25 points from -1.2 r to 1.2 r, wider than the ball so the
        // clip trims their ends.
        for (int band = -2; band <= 2; ++band) {
            cairo_new_path(cr);
            for (int i = 0; i <= 24; ++i) {
                const double t = -1.2 + 2.4 * i / 24.0;
                const double px = cx + t * r;
                const double py = cy + band * 0.45 * r + 0.25 * r * std::sin(t * 3.0 + band);
                i == 0 ? cairo_move_to(cr, px, py) : cairo_line_to(cr, px, py);
            }
            SetColour(cr, Mix(p.base, p.light, 0.55), 0.45);
            cairo_stroke(cr);
        }
    }
    if (look == Look::kJelly) {
        // Small bubbles inside.
        for (auto [bx, by, br] :
             {std::array<double, 3>{0.3, 0.25, 0.12}, {-0.2, 0.4, 0.08}, {0.42, -0.1, 0.07}}) {
            CirclePath(cr, cx + bx * r, cy + by * r, br * r);
            SetColour(cr, 0xFFFFFF, 0.35);
            cairo_fill(cr);
        }
    }

    // Contact shading towards the bottom.
    cairo_pattern_t* shade = cairo_pattern_create_linear(cx, cy, cx, cy + r);
    AddStop(shade, 0.0, p.dark, 0.0);
    AddStop(shade, 1.0, p.dark, 0.35);
    cairo_set_source(cr, shade);
    cairo_paint(cr);
    cairo_pattern_destroy(shade);

    // Rim light: a thin crescent at the lower right.
    cairo_pattern_t* rim = cairo_pattern_create_radial(cx - 0.25 * r, cy - 0.3 * r, 0.78 * r,
                                                       cx - 0.08 * r, cy - 0.1 * r, 1.08 * r);
    // Transparent over the first 0.75 of the way between the two circles, then rising to 0.55 at
    // the outer one.
    AddStop(rim, 0.0, p.light, 0.0);
    AddStop(rim, 0.75, p.light, 0.0);
    AddStop(rim, 1.0, p.light, 0.55);
    cairo_set_source(cr, rim);
    cairo_paint(cr);
    cairo_pattern_destroy(rim);

    // Id 7, the sparkle, gets no symbol. A dark copy, half a pixel right and 1.2 down, is filled
    // first as a shadow under the white one.
    if (look == Look::kSymbol && id < 7) {
        SymbolPath(cr, id, cx + 0.5, cy + 1.2, r * 0.62);
        SetColour(cr, p.dark, 0.45);
        cairo_fill(cr);
        // White with a dark rim: a light ball (yellow, cyan) shows it as well as a dark one.
        SymbolPath(cr, id, cx, cy + 0.6, r * 0.62);
        SetColour(cr, 0xFFFFFF, 0.92);
        cairo_fill_preserve(cr);
        // At least one pixel wide: a 16-pixel radius gives 0.07 × 16 = 1.12.
        cairo_set_line_width(cr, std::max(1.0, r * 0.07));
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        SetColour(cr, p.dark, 0.85);
        cairo_stroke(cr);
    }
    if (glint >= 0) {
        // A band of light sweeping across (the shine animation).
        const double gx = cx - 1.6 * r + glint * 3.2 * r;
        cairo_pattern_t* band =
            cairo_pattern_create_linear(gx - 0.25 * r, cy - 0.6 * r, gx + 0.25 * r, cy + 0.6 * r);
        AddStop(band, 0.0, 0xFFFFFF, 0.0);
        AddStop(band, 0.5, 0xFFFFFF, 0.6);
        AddStop(band, 1.0, 0xFFFFFF, 0.0);
        cairo_set_source(cr, band);
        cairo_paint(cr);
        cairo_pattern_destroy(band);
    }
    // Restoring drops the clip before the highlight and the edge are drawn.
    cairo_restore(cr);

    // The specular highlight.
    cairo_save(cr);
    // The unit-circle gradient below becomes an ellipse 0.42 r by 0.25 r, tilted by -0.6 radians,
    // up and left of centre.
    cairo_translate(cr, cx - 0.33 * r, cy - 0.43 * r);
    cairo_rotate(cr, -0.6);
    cairo_scale(cr, 0.42 * r, 0.25 * r);
    cairo_pattern_t* spot = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    AddStop(spot, 0.0, 0xFFFFFF, look == Look::kJelly ? 1.0 : 0.95);
    AddStop(spot, 1.0, 0xFFFFFF, 0.0);
    cairo_set_source(cr, spot);
    CirclePath(cr, 0, 0, 1);
    cairo_fill(cr);
    cairo_pattern_destroy(spot);
    cairo_restore(cr);

    // A crisp, slightly darker edge.
    CirclePath(cr, cx, cy, r - 0.4);
    cairo_set_line_width(cr, 0.8);
    SetColour(cr, p.dark, 0.55);
    cairo_stroke(cr);

    // ParticleSprite passes 8 for the sparkle's particle, so the particle keeps the sparkle's
    // palette but is drawn without this star.
    if (id == 7) {
        // The sparkle ball carries a twinkle.
        Star(cr, cx + 0.25 * r, cy + 0.2 * r, 0.45 * r, 0.12 * r);
        SetColour(cr, 0xFFE680, 0.95);
        cairo_fill(cr);
    }
}

ClpImage BallImage(int id, double diameter, Look look, double glint = -1, double squash = 1.0) {
    Canvas canvas(kBall, kBall);
    cairo_t* cr = *canvas;
    // Below 0.8 pixels nothing is drawn and the image comes out fully masked.
    if (diameter >= 0.8) {
        cairo_save(cr);
        cairo_translate(cr, kBall / 2.0, kBall / 2.0);
        // Scaling x by 1 / squash and y by squash keeps the area: 1.1 gives a ball 10% taller and
        // about 9% narrower.
        cairo_scale(cr, 1.0 / squash, squash);
        Sphere(cr, 0, 0, diameter / 2, kPalettes[id], look, id, glint);
        cairo_restore(cr);
    }
    return canvas.ToImage(true);
}

// Frame i shows image firstImage + i at offset 0, 0, every frame with the same action.
std::vector<ClpFrame> Sequence(int firstImage, int count, int action = 0) {
    std::vector<ClpFrame> frames;
    for (int i = 0; i < count; ++i) {
        frames.push_back({0, 0, firstImage + i, kClpKeyFromCorner, action, 0, 0});
    }
    return frames;
}

} // namespace

ClpFile BallSprite(int id) {
    ClpFile file;
    // 0: growing from a speck to the full ball at frame 14, which holds: a
    // ball that has grown in, or that falls, stays whole.
    for (int k = 0; k < kGrowthFrames; ++k) {
        // Diameter 32 × (k + 1) / 15: frame 0 is about 2.1 pixels across, frame 14 exactly 32.
        file.images.push_back(BallImage(id, kBall * (k + 1.0) / kGrowthFrames, Look::kClassic));
    }
    std::vector<ClpFrame> grow = Sequence(0, kGrowthFrames);
    grow.back().action = kFrameHold;
    file.sequences.push_back(grow);
    // 1: a glint sweeping over the ball.
    const int shineStart = static_cast<int>(file.images.size());
    for (int k = 0; k < 8; ++k) {
        // k / 7 runs from 0 to 1 inclusive over the 8 frames.
        file.images.push_back(BallImage(id, kBall, Look::kClassic, k / 7.0));
    }
    file.sequences.push_back(Sequence(shineStart, 8));
    // 2: a soft wobble.
    const int wobbleStart = static_cast<int>(file.images.size());
    for (double squash : {1.0, 1.06, 1.1, 1.06, 1.0, 0.95}) {
        // Each is drawn at diameter 30 and stretched by its factor; the six factors rise to 1.1,
        // come back to 1.0 and dip to 0.95 before the loop repeats.
        file.images.push_back(BallImage(id, kBall - 2, Look::kClassic, -1, squash));
    }
    file.sequences.push_back(Sequence(wobbleStart, 6));
    // 3: the celebration's rocket: the ball in a pulsing glow with sparks.
    const int rocketStart = static_cast<int>(file.images.size());
    for (int k = 0; k < 8; ++k) {
        Canvas canvas(48, 48);
        cairo_t* cr = *canvas;
        // sin(k π / 4) makes one full cycle in the eight frames, so the glow's alpha at its centre
        // swings between 0.55 and 0.85.
        const double pulse = 0.5 + 0.5 * std::sin(k * kPi / 4);
        cairo_pattern_t* glow = cairo_pattern_create_radial(24, 24, 8, 24, 24, 23);
        AddStop(glow, 0.0, kPalettes[id].light, 0.55 + 0.3 * pulse);
        AddStop(glow, 1.0, kPalettes[id].light, 0.0);
        cairo_set_source(cr, glow);
        cairo_paint(cr);
        cairo_pattern_destroy(glow);
        Sphere(cr, 24, 24, 13, kPalettes[id], Look::kClassic, id);
        for (int s = 0; s < 4; ++s) {
            // Four stars 90 degrees apart on radius 19, turning π/16 per frame; after 8 frames
            // they have moved π/2, onto where the next star began, so the loop has no jump.
            const double a = k * kPi / 16 + s * kPi / 2;
            Star(cr, 24 + 19 * std::cos(a), 24 + 19 * std::sin(a), 3.5, 1.0, a);
            SetColour(cr, 0xFFFFFF, 0.9);
            cairo_fill(cr);
        }
        file.images.push_back(canvas.ToImage(true));
    }
    std::vector<ClpFrame> rocket = Sequence(rocketStart, 8);
    for (ClpFrame& frame : rocket) {
        frame.x = frame.y = -8; // centred on the 32 x 32 ball
    }
    file.sequences.push_back(rocket);
    return file;
}

ClpFile ParticleSprite(int id) {
    ClpFile file;
    for (int k = 0; k < kGrowthFrames; ++k) {
        Canvas canvas(16, 16);
        // Diameters 1.5 to 15.5 around (8, 8), so the largest still fits the 16-pixel canvas.
        const double diameter = 1.5 + k;
        Sphere(*canvas, 8, 8, diameter / 2, kPalettes[id], Look::kClassic, id == 7 ? 8 : id);
        file.images.push_back(canvas.ToImage(true));
    }
    file.sequences.push_back(Sequence(0, kGrowthFrames));
    return file;
}

ClpFile SkinSprite(int id) {
    ClpFile file;
    // One image per look in Look order; the file gets images only and no sequences.
    for (Look look : {Look::kClassic, Look::kSymbol, Look::kMarble, Look::kJelly}) {
        file.images.push_back(BallImage(id, kBall, look));
    }
    return file;
}

ClpFile SkinShadowSprite(int id) {
    ClpFile file;
    // id is not used, so every colour's shadow file is the same; skin 3, jelly, casts a fainter
    // shadow, 0.28 against 0.4.
    for (int skin = 0; skin < kSkinsPerColour; ++skin) {
        Canvas canvas(kBall, kBall);
        cairo_t* cr = *canvas;
        // A soft shadow cast down and to the right.
        cairo_pattern_t* shadow = cairo_pattern_create_radial(18.5, 19.5, 4, 18.5, 19.5, 15.5);
        AddStop(shadow, 0.0, 0x000000, skin == 3 ? 0.28 : 0.4);
        AddStop(shadow, 1.0, 0x000000, 0.0);
        cairo_set_source(cr, shadow);
        cairo_paint(cr);
        cairo_pattern_destroy(shadow);
        file.images.push_back(canvas.ToImage(true));
        (void)id;
    }
    return file;
}

ClpImage IconImage(int size) {
    // Drawn on a 64-unit square so every size keeps the same proportions.
    constexpr double kUnits = 64, kRadius = 15;
    // 15 √3 ≈ 25.98 is the row height of touching circles: 15 across and 25.98 down put the
    // centres 30 = 2 r apart.
    const double rowStep = kRadius * std::sqrt(3.0);
    // Centres the triangle vertically: top ≈ 19.01, so the balls span about 4.01 to 59.99, a
    // margin of about 4 units at each end.
    const double top = (kUnits - 2 * kRadius - rowStep) / 2 + kRadius;
    const struct {
        double x, y;
        int id;
    } balls[] = {
        {kUnits / 2, top, assetnames::kRed},
        {kUnits / 2 - kRadius, top + rowStep, assetnames::kBlue},
        {kUnits / 2 + kRadius, top + rowStep, assetnames::kYellow},
    };
    Canvas canvas(size, size);
    cairo_t* cr = *canvas;
    // One scale maps the 64 units onto `size` pixels for everything drawn after it.
    cairo_scale(cr, size / kUnits, size / kUnits);
    // All shadows are drawn before any ball, so no shadow falls over a neighbouring ball.
    for (const auto& ball : balls) {
        cairo_pattern_t* shadow = cairo_pattern_create_radial(
            ball.x + 1.5, ball.y + 2.5, 0.4 * kRadius, ball.x + 1.5, ball.y + 2.5, kRadius + 1);
        AddStop(shadow, 0.0, 0x000000, 0.35);
        AddStop(shadow, 1.0, 0x000000, 0.0);
        cairo_set_source(cr, shadow);
        CirclePath(cr, ball.x + 1.5, ball.y + 2.5, kRadius + 1);
        cairo_fill(cr);
        cairo_pattern_destroy(shadow);
    }
    for (const auto& ball : balls) {
        Sphere(cr, ball.x, ball.y, kRadius, kPalettes[ball.id], Look::kClassic, ball.id);
    }
    return canvas.ToImage(true);
}

} // namespace pelloria::assets
