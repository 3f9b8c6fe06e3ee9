/*
 * Draws the dialogs' art with cairo (panels, buttons, banners and small decorations) and packs
 * each result as a ClpFile. Callers pick pictures and buttons by number through DialogPicture and
 * DialogButton, whose accepted numbers HasDialogPicture and HasDialogButton report. Every drawing
 * goes through a Canvas and ends with ToImage. Art with several looks comes out as one
 * single-frame sequence per look, so the sequence index picks the look.
 */
#include "assets/DialogArt.h"

#include "assets/Canvas.h"
#include "assets/WordFit.h"
#include "packnames/AssetNames.h"
#include "platform/Translate.h"

#include <cmath>
#include <map>
#include <string>

namespace pelloria::assets {

namespace {

using assetnames::kScrollColumnWidth;
using assetnames::kScrollGrooveHeight;
using assetnames::kScrollThumbHeight;

constexpr double kPi = 3.14159265358979323846;
constexpr const char* kFace = "Liberation Sans";

// Centres the ink of `text` on cx whatever its bearing, with the baseline at `baseline`. The font
// size is what FittedSize returns for `size` and maxWidth. A negative outline skips the stroke.
// The stroke goes first with the path preserved, then the fill covers its inner half, so only the
// outer half of the 0.14 * size line shows.
void Text(cairo_t* cr, const std::string& text, double cx, double baseline, double size, int colour,
          int outline, double maxWidth) {
    size = FittedSize(cr, text, size, maxWidth);
    cairo_select_font_face(cr, kFace, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, baseline);
    cairo_text_path(cr, text.c_str());
    if (outline >= 0) {
        SetColour(cr, outline);
        cairo_set_line_width(cr, size * 0.14);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    SetColour(cr, colour);
    cairo_fill(cr);
}

// A little glossy ball for illustrations.
void Ball(cairo_t* cr, double cx, double cy, double r, int colour) {
    CirclePath(cr, cx, cy, r);
    // The shading runs from a 60% white tint at the highlight, through the colour at mid radius,
    // to a half-black shade past the rim. A 70% white dot then adds the shine.
    SetShading(cr, cx - r * 0.35, cy - r * 0.4, r * 0.05, cx, cy, r * 1.2,
               Mix(colour, 0xFFFFFF, 0.6), 0.5, colour, Mix(colour, 0x000000, 0.5));
    cairo_fill(cr);
    CirclePath(cr, cx - r * 0.35, cy - r * 0.4, r * 0.25);
    SetColour(cr, 0xFFFFFF, 0.7);
    cairo_fill(cr);
}

// Six hues that ModePicture, LevelMarks, IntroPicture and the bonus banners index modulo 6.
constexpr int kHues[] = {0xE8322E, 0xF7C21B, 0x35B548, 0x2F7DE1, 0x9B4BD6, 0x1CC2C9};

// Wraps one image in a file that has no sequences.
ClpFile One(ClpImage image) {
    ClpFile file;
    file.images.push_back(std::move(image));
    return file;
}

// A dialog's background: a glossy rounded panel with a soft gradient, a
// lighter inner area and a few bubbles; `title` on its top band when given.
ClpFile Panel(int width, int height, int colour, const std::string& title) {
    Canvas canvas(width, height);
    cairo_t* cr = *canvas;
    RoundedRect(cr, 1, 1, width - 2, height - 2, 22);
    cairo_pattern_t* body = cairo_pattern_create_linear(0, 0, 0, height);
    AddStop(body, 0.0, Mix(colour, 0xFFFFFF, 0.45));
    AddStop(body, 1.0, Mix(colour, 0x000000, 0.1));
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    SetColour(cr, 0xFFFFFF, 0.85);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    RoundedRect(cr, 12, 12, width - 24, height - 24, 14);
    SetColour(cr, 0xFFFFFF, 0.22);
    cairo_fill(cr);
    // The bubbles come from a linear congruential sequence seeded by the size, so a panel of a
    // given size always gets the same 14 bubbles. Positions stay at least 20 pixels inside each
    // side: a 680-wide panel draws x from 20 to 659.
    std::uint32_t seed = static_cast<std::uint32_t>(width * 31 + height);
    for (int i = 0; i < 14; ++i) {
        seed = seed * 1103515245u + 12345u;
        const double x = 20 + (seed >> 8) % static_cast<unsigned>(width - 40);
        seed = seed * 1103515245u + 12345u;
        const double y = 20 + (seed >> 8) % static_cast<unsigned>(height - 40);
        // The radius reuses the seed from the y step, giving 3 to 12 pixels.
        CirclePath(cr, x, y, 3 + (seed >> 4) % 10);
        SetColour(cr, 0xFFFFFF, 0.12);
        cairo_fill(cr);
    }
    if (!title.empty()) {
        // The title is translated at draw time, centred at width / 2 with its baseline 34 pixels
        // down, and given a width limit of width - 60.
        Text(cr, Tr(title.c_str()), width / 2.0, 34, 22, 0xFFFFFF, Mix(colour, 0x000000, 0.5),
             width - 60);
    }
    // The corners are see-through; white under them keeps the JPEG's white rim clean.
    ClpImage image = canvas.ToImage(false, 0xFFFFFF);
    image.mask = canvas.ToImage(true).mask;
    image.type = kClpJpeg;
    return One(std::move(image));
}

// A 160 x 160 picture of a game mode: a small board and what sets it apart.
ClpFile ModePicture(int mode) {
    // `mode` indexes these two arrays and the switch below, so it must be 0 to 3; DialogPicture
    // passes number - 17.
    static const int kColours[] = {0x2F7DE1, 0xE8322E, 0x35B548, 0x9B4BD6};
    static const char* kNames[] = {TrNoop("STRATEGY"), TrNoop("ARCADE"), TrNoop("SNIPER"),
                                   TrNoop("MARATHON")};
    Canvas canvas(160, 160);
    cairo_t* cr = *canvas;
    RoundedRect(cr, 2, 2, 156, 156, 18);
    cairo_pattern_t* back = cairo_pattern_create_linear(0, 0, 0, 160);
    AddStop(back, 0.0, Mix(kColours[mode], 0xFFFFFF, 0.5));
    AddStop(back, 1.0, Mix(kColours[mode], 0x000000, 0.2));
    cairo_set_source(cr, back);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(back);
    SetColour(cr, 0xFFFFFF, 0.9);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Three rows of balls (7, 6 and 7), with odd rows shifted half a step of 9.5 pixels as on a
    // hexagonal board. The colour index mixes row, column and mode, so each mode shows a different
    // arrangement.
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 7 - (row % 2); ++column) {
            int colour = kHues[(row * 5 + column * 3 + mode) % 6];
            // In mode 3 this darkens four balls: row 0 column 2, row 1 columns 0 and 5, and row 2
            // column 3.
            if (mode == 3 && (row * 7 + column) % 5 == 2) {
                colour = 0x2B2E38; // Marathon's black balls
            }
            Ball(cr, 22 + column * 19 + (row % 2) * 9.5, 22 + row * 17, 9, colour);
        }
    }
    // Each mode's sign: an hourglass, a target, a finish flag, or arrows up.
    SetColour(cr, 0xFFFFFF);
    cairo_set_line_width(cr, 4);
    cairo_new_path(cr);
    // Mode 0's sign is three pale balls rather than a stroked path. Modes 1 and 2 use the white
    // source and 4-pixel line set just above, and the default case also fills with that source.
    switch (mode) {
    case 0:
        for (int i = 0; i < 3; ++i) {
            Ball(cr, 60 + i * 20, 100, 8, 0xC8D4E8);
        }
        break;
    case 1:
        cairo_move_to(cr, 66, 82), cairo_line_to(cr, 94, 82), cairo_line_to(cr, 66, 118);
        cairo_line_to(cr, 94, 118), cairo_close_path(cr);
        cairo_stroke(cr);
        break;
    case 2:
        cairo_arc(cr, 80, 100, 18, 0, 2 * kPi);
        cairo_stroke(cr);
        cairo_arc(cr, 80, 100, 6, 0, 2 * kPi);
        cairo_fill(cr);
        break;
    default:
        cairo_move_to(cr, 62, 116), cairo_line_to(cr, 62, 82);
        cairo_stroke(cr);
        cairo_rectangle(cr, 62, 82, 34, 20);
        cairo_fill(cr);
        break;
    }
    // The width limit of 148 leaves 6 pixels on each side of the 160-pixel picture.
    Text(cr, Tr(kNames[mode]), 80, 148, 18, 0xFFFFFF, Mix(kColours[mode], 0x000000, 0.5), 148);
    return One(canvas.ToImage(true));
}

// A check box with six looks: unchecked, checked, both pressed, both lit.
ClpFile CheckBox(int size, bool round) {
    ClpFile file;
    // Odd looks are checked; looks 2 and 3 are pressed, 4 and 5 lit, 0 and 1 plain. Pressed looks
    // shrink by one more pixel and darken the bottom further. Lit looks brighten the top and draw
    // the edge in white.
    for (int look = 0; look < 6; ++look) {
        const bool checked = look % 2 == 1;
        const bool pressed = look == 2 || look == 3;
        const bool lit = look >= 4;
        Canvas canvas(size, size);
        cairo_t* cr = *canvas;
        const double inset = pressed ? 3 : 2;
        if (round) {
            CirclePath(cr, size / 2.0, size / 2.0, size / 2.0 - inset);
        } else {
            RoundedRect(cr, inset, inset, size - 2 * inset, size - 2 * inset, size * 0.22);
        }
        cairo_pattern_t* face = cairo_pattern_create_linear(0, 0, 0, size);
        const int base = checked ? 0x35B548 : 0xE8EEF8;
        AddStop(face, 0.0, Mix(base, 0xFFFFFF, lit ? 0.6 : 0.35));
        AddStop(face, 1.0, Mix(base, 0x000000, pressed ? 0.3 : 0.12));
        cairo_set_source(cr, face);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(face);
        SetColour(cr, lit ? 0xFFFFFF : 0x3A5A8A, 0.9);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // Round boxes never get a tick, so only the fill colour tells checked from unchecked.
        if (checked && !round) {
            cairo_new_path(cr);
            cairo_move_to(cr, size * 0.25, size * 0.52);
            cairo_line_to(cr, size * 0.43, size * 0.7);
            cairo_line_to(cr, size * 0.76, size * 0.3);
            SetColour(cr, 0xFFFFFF);
            cairo_set_line_width(cr, size * 0.13);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke(cr);
        }
        file.images.push_back(canvas.ToImage(true));
        // Each look is its own single-frame sequence, so the sequence index equals the look.
        file.sequences.push_back({{0, 0, look, kClpKeyFromCorner, 0, 0, 0}});
    }
    return file;
}

ClpFile WinnerCup() {
    Canvas canvas(160, 170);
    cairo_t* cr = *canvas;
    // Twelve thin wedges, each 0.24 radians wide, fan out 80 pixels from (80, 70) as a glow behind
    // the cup.
    for (int i = 0; i < 12; ++i) {
        const double a = i * kPi / 6;
        cairo_new_path(cr);
        cairo_move_to(cr, 80, 70);
        cairo_line_to(cr, 80 + 80 * std::cos(a - 0.12), 70 + 80 * std::sin(a - 0.12));
        cairo_line_to(cr, 80 + 80 * std::cos(a + 0.12), 70 + 80 * std::sin(a + 0.12));
        cairo_close_path(cr);
        SetColour(cr, 0xFFF4A8, 0.35);
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, 40, 30);
    cairo_line_to(cr, 120, 30);
    cairo_curve_to(cr, 120, 100, 95, 110, 80, 110);
    cairo_curve_to(cr, 65, 110, 40, 100, 40, 30);
    cairo_close_path(cr);
    // The horizontal gold pattern is reused for the handles, stem and base, and is destroyed only
    // after its last use below.
    cairo_pattern_t* gold = cairo_pattern_create_linear(40, 0, 120, 0);
    AddStop(gold, 0.0, 0xB07A10);
    AddStop(gold, 0.35, 0xFFE67A);
    AddStop(gold, 1.0, 0x9A6A08);
    cairo_set_source(cr, gold);
    cairo_fill(cr);
    for (double side : {-1.0, 1.0}) {
        cairo_new_path(cr);
        // The handles are rings of radius 16 centred 44 pixels to either side of the cup's middle.
        cairo_arc(cr, 80 + side * 44, 55, 16, 0, 2 * kPi);
        cairo_set_source(cr, gold);
        cairo_set_line_width(cr, 7);
        cairo_stroke(cr);
    }
    cairo_rectangle(cr, 72, 108, 16, 26);
    cairo_rectangle(cr, 52, 134, 56, 16);
    cairo_set_source(cr, gold);
    cairo_fill(cr);
    cairo_pattern_destroy(gold);
    Ball(cr, 80, 60, 14, 0xE8322E);
    return One(canvas.ToImage(true));
}

ClpFile Caret() {
    ClpFile file;
    // Two frames, opaque white then fully transparent, which the one sequence plays in turn as a
    // blinking caret.
    for (double alpha : {1.0, 0.0}) {
        Canvas canvas(4, 26);
        cairo_rectangle(*canvas, 0, 0, 4, 26);
        SetColour(*canvas, 0xFFFFFF, alpha);
        cairo_fill(*canvas);
        file.images.push_back(canvas.ToImage(true));
    }
    file.sequences.push_back(
        {{0, 0, 0, kClpKeyFromCorner, 0, 0, 0}, {0, 0, 1, kClpKeyFromCorner, 0, 0, 0}});
    return file;
}

// A card behind a player's photo and name in the pick window: 0 dimmed, 1 selected.
ClpFile PlayerCard() {
    ClpFile file;
    // Two images and no sequence: image 0 is the dim white card, image 1 the yellow one with an
    // orange edge.
    for (int selected = 0; selected < 2; ++selected) {
        Canvas canvas(340, 36);
        RoundedRect(*canvas, 1, 1, 338, 34, 10);
        SetColour(*canvas, selected ? 0xFFF4A8 : 0xFFFFFF, selected ? 0.9 : 0.35);
        cairo_fill_preserve(*canvas);
        SetColour(*canvas, selected ? 0xF7A21B : 0xFFFFFF, 0.9);
        cairo_set_line_width(*canvas, 2);
        cairo_stroke(*canvas);
        file.images.push_back(canvas.ToImage(true));
    }
    return file;
}

// The photo row's selection slot in the new-player window.
ClpFile PhotoSlot() {
    Canvas canvas(120, 136);
    // Only the outline is stroked, so the inside stays transparent in the masked image.
    RoundedRect(*canvas, 2, 2, 116, 132, 12);
    SetColour(*canvas, 0xFFF4A8, 0.95);
    cairo_set_line_width(*canvas, 4);
    cairo_stroke(*canvas);
    return One(canvas.ToImage(true));
}

// A sparkle that twinkles (decoration for the results).
ClpFile Twinkle() {
    ClpFile file;
    file.sequences.emplace_back();
    for (int k = 0; k < 8; ++k) {
        Canvas canvas(24, 24);
        // The star size follows half a sine cycle over the eight frames: k = 0 gives 4, k = 4
        // gives 11 and k = 7 about 6.7.
        const double s = 4 + 7 * std::sin(k * kPi / 8);
        cairo_t* cr = *canvas;
        cairo_new_path(cr);
        for (int i = 0; i < 8; ++i) {
            const double a = i * kPi / 4;
            // Even vertices lie at s and odd ones at 0.3 s, so the eight vertices form a
            // four-pointed star centred in the 24-pixel frame.
            const double r = i % 2 ? s * 0.3 : s;
            i == 0 ? cairo_move_to(cr, 12 + r * std::cos(a), 12 + r * std::sin(a))
                   : cairo_line_to(cr, 12 + r * std::cos(a), 12 + r * std::sin(a));
        }
        cairo_close_path(cr);
        SetColour(cr, 0xFFF8C0);
        cairo_fill(cr);
        file.images.push_back(canvas.ToImage(true));
        file.sequences[0].push_back({0, 0, k, kClpKeyFromCorner, 0, 0, 0});
    }
    return file;
}

ClpFile Banner(const std::string& text, int colour) {
    Canvas canvas(300, 56);
    // A band with fully rounded ends, inset 6 pixels top and bottom inside the 56-pixel canvas,
    // shaded from light to dark downward.
    RoundedRect(*canvas, 2, 6, 296, 44, 22);
    cairo_pattern_t* band = cairo_pattern_create_linear(0, 6, 0, 50);
    AddStop(band, 0.0, Mix(colour, 0xFFFFFF, 0.4));
    AddStop(band, 1.0, Mix(colour, 0x000000, 0.2));
    cairo_set_source(*canvas, band);
    cairo_fill(*canvas);
    cairo_pattern_destroy(band);
    Text(*canvas, Tr(text.c_str()), 150, 38, 24, 0xFFFFFF, Mix(colour, 0x000000, 0.5), 280);
    return One(canvas.ToImage(true));
}

// A row of five small balls in one colour: the skill levels' marks.
ClpFile LevelMarks(int level) {
    Canvas canvas(100, 20);
    // Draws level + 1 balls 20 pixels apart, all in kHues[(level + 2) % 6]. Level 0 gives a single
    // ball in kHues[2].
    for (int i = 0; i <= level; ++i) {
        Ball(*canvas, 10 + i * 20, 10, 8, kHues[(level + 2) % 6]);
    }
    return One(canvas.ToImage(true));
}

// The pill-shaped buttons of the dialogs, with their words.
struct PillLook {
    const char* label;
    int colour;
    int width;
};

ClpImage PillImage(const PillLook& b, int look) {
    const int height = 40;
    Canvas canvas(b.width + 4, height + 4);
    cairo_t* cr = *canvas;
    // Look 0 is the plain button, look 1 pressed (a quarter darker and lowered 1.5 pixels), look 2
    // lit (lighter, with a white halo drawn behind it first). The canvas is 4 pixels larger each
    // way to hold the halo.
    const double sink = look == 1 ? 1.5 : 0;
    const int base = look == 1 ? Mix(b.colour, 0x000000, 0.25)
                               : (look == 2 ? Mix(b.colour, 0xFFFFFF, 0.2) : b.colour);
    if (look == 2) {
        RoundedRect(cr, 0.5, 0.5, b.width + 3, height + 3, (height + 3) / 2.0);
        SetColour(cr, 0xFFFFFF, 0.75);
        cairo_fill(cr);
    }
    RoundedRect(cr, 2, 2 + sink, b.width, height, height / 2.0);
    cairo_pattern_t* body = cairo_pattern_create_linear(0, 2, 0, height + 2);
    AddStop(body, 0.0, Mix(base, 0xFFFFFF, 0.45));
    AddStop(body, 0.55, base);
    AddStop(body, 1.0, Mix(base, 0x000000, 0.35));
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    // A translucent band over the top 38% gives the gloss. The label's baseline sits at 68% of the
    // height, limited to the pill width less 18.
    RoundedRect(cr, 10, 5 + sink, b.width - 16, height * 0.38, height * 0.19);
    SetColour(cr, 0xFFFFFF, 0.35);
    cairo_fill(cr);
    Text(cr, Tr(b.label), (b.width + 4) / 2.0, 2 + sink + height * 0.68, 17, 0xFFFFFF,
         Mix(base, 0x000000, 0.45), b.width - 18);
    return canvas.ToImage(true);
}

const std::map<int, PillLook>& Pills() {
    // The keys are the button numbers DialogButton accepts, and HasDialogButton reads the same
    // map. "<" and ">" skip TrNoop but still pass through Tr in PillImage.
    static const std::map<int, PillLook> pills = {
        {11, {TrNoop("OK"), 0x35B548, 110}},
        {12, {TrNoop("CANCEL"), 0xE8322E, 110}},
        {13, {TrNoop("YES"), 0x35B548, 100}},
        {14, {TrNoop("NO"), 0xE8322E, 100}},
        {15, {TrNoop("DEFAULTS"), 0xF7A21B, 120}},
        {16, {TrNoop("CLOSE"), 0x2F7DE1, 110}},
        {17, {TrNoop("CLEAR"), 0xE8322E, 100}},
        {18, {TrNoop("SUBMIT"), 0x9B4BD6, 110}},
        {19, {TrNoop("ONLY MINE"), 0x1CC2C9, 130}},
        {20, {TrNoop("EVERYBODY"), 0x1CC2C9, 130}},
        {21, {TrNoop("CHOOSE"), 0x35B548, 110}},
        {22, {TrNoop("NEW / EDIT"), 0x2F7DE1, 130}},
        {23, {TrNoop("DELETE"), 0xE8322E, 110}},
        {24, {"<", 0x2F7DE1, 44}},
        {25, {">", 0x2F7DE1, 44}},
        {26, {TrNoop("PLAY"), 0x35B548, 110}},
        {27, {TrNoop("HELP"), 0x1CC2C9, 100}},
        {28, {TrNoop("MENU"), 0x9B4BD6, 100}},
        {29, {TrNoop("BACK"), 0x2F7DE1, 100}},
        {30, {TrNoop("NEXT"), 0x2F7DE1, 100}},
        {31, {TrNoop("START"), 0x35B548, 110}},
        {32, {TrNoop("QUIT"), 0xE8322E, 100}},
        {33, {TrNoop("SAVE"), 0xF7A21B, 100}},
        {34, {TrNoop("PLAYERS"), 0x1CC2C9, 120}},
        {35, {TrNoop("TOP 10"), 0xF7A21B, 110}},
        {36, {TrNoop("KEYS"), 0x9B4BD6, 120}},
        {37, {TrNoop("ARCHIVE"), 0xF7A21B, 130}},
    };
    return pills;
}

// A small round arrow button: up or down.
ClpImage ArrowImage(int kind, int look) {
    Canvas canvas(36, 36);
    cairo_t* cr = *canvas;
    // Look 1 darkens the ball and lowers it by a pixel; look 2 lightens it and adds a white halo.
    const int base = look == 1 ? 0x1A5AB0 : (look == 2 ? 0x5AA8FF : 0x2F7DE1);
    if (look == 2) {
        CirclePath(cr, 18, 18, 17.5);
        SetColour(cr, 0xFFFFFF, 0.75);
        cairo_fill(cr);
    }
    Ball(cr, 18, 18 + (look == 1 ? 1 : 0), 16, base);
    SetColour(cr, 0xFFFFFF);
    // Kind 0 puts the base at y 22 and the tip at y 12, pointing up. Any other kind flips the
    // arrow down.
    const double dir = kind == 0 ? -1 : 1;
    cairo_new_path(cr);
    cairo_move_to(cr, 10, 18 - dir * 4);
    cairo_line_to(cr, 26, 18 - dir * 4);
    cairo_line_to(cr, 18, 18 + dir * 6);
    cairo_close_path(cr);
    cairo_fill(cr);
    return canvas.ToImage(true);
}

// Copies each image and gives it a one-frame sequence of its own, in the same order.
ClpFile ThreeLooks(const std::vector<ClpImage>& looks) {
    ClpFile file;
    for (std::size_t i = 0; i < looks.size(); ++i) {
        file.images.push_back(looks[i]);
        file.sequences.push_back({{0, 0, static_cast<int>(i), kClpKeyFromCorner, 0, 0, 0}});
    }
    return file;
}

} // namespace

// These ranges must agree with DialogPicture's switch. Numbers 38 to 42 are accepted here without
// a case of their own and fall to its default.
bool HasDialogPicture(int number) {
    return (number >= 5 && number <= 10) || (number >= 14 && number <= 23) ||
           (number >= 25 && number <= 28) || (number >= 30 && number <= 42) ||
           (number >= 45 && number <= 47);
}

ClpFile DialogPicture(int number) {
    switch (number) {
    case 5: return Panel(680, 520, 0x2F7DE1, TrNoop("GAME MENU"));
    case 46: return Panel(680, 460, 0x2F7DE1, TrNoop("PUZZLE LEVELS"));
    case 47: return Panel(600, 380, 0x35B548, TrNoop("PUZZLE"));
    case 6: return Panel(520, 580, 0x1CC2C9, "");
    case 7: return Panel(600, 500, 0x35B548, TrNoop("HOW TO PLAY"));
    case 8: return Panel(380, 260, 0xF7A21B, "");
    case 9: return Panel(600, 380, 0x9B4BD6, ""); // titled by the outcome
    case 10: return Panel(600, 380, 0x35B548, TrNoop("SNIPER"));
    case 14: return Panel(580, 570, 0x2F7DE1, "");
    case 15: return Panel(420, 430, 0x1CC2C9, TrNoop("PLAYERS"));
    case 16: return Panel(680, 400, 0x9B4BD6, TrNoop("NEW PLAYER"));
    case 45: return Panel(560, 440, 0xF7A21B, TrNoop("DAILY CHALLENGES"));
    case 17:
    case 18:
    case 19:
    case 20: return ModePicture(number - 17);
    case 21: return CheckBox(24, true);  // a level bar segment
    case 22: return CheckBox(32, false); // the options' and menu's check boxes
    case 23: return WinnerCup();
    case 25: return PlayerCard();
    case 26: return PhotoSlot();
    case 27: return Twinkle();
    case 28: return Caret();
    case 30: return Banner(TrNoop("NEW RECORD!"), 0xE8322E);
    case 31: return Banner(TrNoop("LEVEL UP!"), 0x9B4BD6);
    case 32: return Banner(TrNoop("YOU WIN!"), 0x35B548);
    case 33: return Banner(TrNoop("GAME OVER"), 0x2F7DE1);
    case 34:
    case 35:
    case 36:
    case 37: return LevelMarks(number - 34); // Easy Ride .. Master
    default:
        // Any number without a case lands here, with a hue that cycles with the number: 38 gives
        // kHues[2], 42 gives kHues[0].
        return Banner(TrNoop("BONUS"), kHues[number % 6]); // 38..42: bonus banners for the results
    }
}

bool HasDialogButton(int number) { return Pills().count(number) > 0; }

ClpFile DialogButton(int number) {
    // at() throws std::out_of_range for an unknown number, so check HasDialogButton first.
    const PillLook& pill = Pills().at(number);
    return ThreeLooks({PillImage(pill, 0), PillImage(pill, 1), PillImage(pill, 2)});
}

ClpFile ScrollButton(int kind) {
    // The same three looks as the pills (normal, pressed, lit), with kind 0 giving the up arrow.
    return ThreeLooks({ArrowImage(kind, 0), ArrowImage(kind, 1), ArrowImage(kind, 2)});
}

// The scroll bar's knob: a glossy blue pill, upright, with three grip lines.
ClpFile ScrollThumb() {
    constexpr int w = kScrollColumnWidth, h = kScrollThumbHeight;
    Canvas canvas(w, h);
    cairo_t* cr = *canvas;
    // A corner radius of half the inner width makes both ends fully round.
    RoundedRect(cr, 1, 1, w - 2, h - 2, (w - 2) / 2.0);
    cairo_pattern_t* body = cairo_pattern_create_linear(0, 0, w, 0);
    AddStop(body, 0.0, Mix(0x2F7DE1, 0xFFFFFF, 0.45));
    AddStop(body, 0.5, 0x2F7DE1);
    AddStop(body, 1.0, Mix(0x2F7DE1, 0x000000, 0.35));
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    SetColour(cr, 0xFFFFFF, 0.85);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // A narrow translucent strip down the left side gives the gloss.
    RoundedRect(cr, 4, 4, 5, h - 12, 2.5);
    SetColour(cr, 0xFFFFFF, 0.35);
    cairo_fill(cr);
    SetColour(cr, 0xFFFFFF, 0.8);
    cairo_set_line_width(cr, 2);
    // Three segments, 5 pixels apart around the middle, are gathered into one path and stroked
    // once.
    for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, 6, h / 2.0 + i * 5);
        cairo_line_to(cr, w - 6, h / 2.0 + i * 5);
    }
    cairo_stroke(cr);
    return One(canvas.ToImage(true));
}

// The groove the knob runs in: a narrow inset channel, darker at its top.
ClpFile ScrollGroove() {
    constexpr int w = kScrollColumnWidth, h = kScrollGrooveHeight;
    Canvas canvas(w, h);
    cairo_t* cr = *canvas;
    RoundedRect(cr, 2, 0.5, w - 4, h - 1, (w - 4) / 2.0);
    // The gradient runs across the width, from translucent dark blue on the left to translucent
    // white on the right.
    cairo_pattern_t* inset = cairo_pattern_create_linear(2, 0, w - 2, 0);
    AddStop(inset, 0.0, 0x1E5A8C, 0.55);
    AddStop(inset, 0.4, 0x2A6FA8, 0.35);
    AddStop(inset, 1.0, 0xFFFFFF, 0.35);
    cairo_set_source(cr, inset);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(inset);
    SetColour(cr, 0xFFFFFF, 0.7);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    return One(canvas.ToImage(true));
}

ClpFile IntroPicture() {
    Canvas canvas(400, 400);
    cairo_t* cr = *canvas;
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 400);
    AddStop(sky, 0.0, 0x7AD8FF);
    AddStop(sky, 1.0, 0x39B0F2);
    cairo_set_source(cr, sky);
    // cairo_paint covers the whole canvas, so the picture has no see-through pixels and is
    // flattened without a mask.
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    // A cluster of balls hanging from the top, as on the board.
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 12 - row * 2; ++column) {
            // Rows hold 12, 10, 8 and 6 balls, each row starting 32 pixels further right and odd
            // rows a further 16, so the cluster narrows downward.
            Ball(cr, 28 + row * 32 + column * 32 + (row % 2) * 16, 18 + row * 28, 15,
                 kHues[(row * 4 + column) % 6]);
        }
    }
    // The game's name in large, friendly letters.
    cairo_select_font_face(cr, kFace, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 64);
    cairo_text_extents_t e;
    cairo_text_extents(cr, "Pelloria", &e);
    const double x = 200 - e.width / 2 - e.x_bearing;
    cairo_new_path(cr);
    // A 30% black copy of the name, 4 pixels right and 5 down, is filled first as a shadow. The
    // name itself gets an 8-pixel dark outline stroked with the path kept, then the vertical gold
    // gradient fill.
    cairo_move_to(cr, x + 4, 215);
    cairo_text_path(cr, "Pelloria");
    SetColour(cr, 0x000000, 0.3);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, x, 210);
    cairo_text_path(cr, "Pelloria");
    SetColour(cr, 0x7A2A00);
    cairo_set_line_width(cr, 8);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* gold = cairo_pattern_create_linear(0, 160, 0, 215);
    AddStop(gold, 0.0, 0xFFF07A);
    AddStop(gold, 1.0, 0xFF8A1A);
    cairo_set_source(cr, gold);
    cairo_fill(cr);
    cairo_pattern_destroy(gold);
    // The launcher with a ball on its way up, bottom left.
    Ball(cr, 110, 330, 24, 0x35B548);
    // Three fading dots above the launcher ball mark its way up, at alpha 0.45, 0.3 and 0.15.
    for (int i = 1; i <= 3; ++i) {
        CirclePath(cr, 110 + i * 8, 330 - i * 26, 4);
        SetColour(cr, 0xFFFFFF, 0.6 - i * 0.15);
        cairo_fill(cr);
    }
    // Flattened onto the default black matte, which the painted sky fully covers, and stored as
    // JPEG.
    ClpImage image = canvas.ToImage(false);
    image.type = kClpJpeg;
    return One(std::move(image));
}

} // namespace pelloria::assets
