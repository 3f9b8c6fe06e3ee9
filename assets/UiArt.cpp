/*
 * Paints the game's interface pictures with cairo and packs them as ClpFile values: the backdrop,
 * sprite fonts, score digits, misses-indicator pieces, signs, large letters and bubble buttons.
 * Lettering and LetteringWidth read the same LetterStyle, so widths measured first match what is
 * later drawn; Words measures on a scratch canvas, then paints on one sized to fit.
 * HasGeneralPicture and HasButton report which numbers GeneralPicture and Button accept:
 * GeneralPicture gives an empty file for any other number, while Button looks its number up with
 * map::at, which throws std::out_of_range.
 */
#include "assets/UiArt.h"

#include "assets/Canvas.h"
#include "assets/WordFit.h"
#include "engine/OClip.h"
#include "packnames/AssetNames.h"
#include "platform/Translate.h"
#include "platform/Utf8.h"

#include <cmath>
#include <map>
#include <string>

namespace pelloria::assets {

namespace names = assetnames;

namespace {

constexpr double kPi = 3.14159265358979323846;
// The face used by every piece of lettering, the help icon and the button labels.
constexpr const char* kFace = "Liberation Sans";
// Every picture of the sprite fonts in order, as UTF-8 characters.
std::vector<std::string> FontCharacters() {
    std::vector<std::string> characters;
    // The 38 ASCII pictures come first: digits at 0..9, letters at 10..35, then '-' and '?', so a
    // picture's index follows from its character.
    for (const char* c = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-?"; *c; ++c) {
        characters.emplace_back(1, *c);
    }
    for (const char* extra : {names::kFontExtraCapitals, names::kFontSigns}) {
        const std::string_view text(extra);
        // Each step keeps the bytes NextUtf8 moves `at` past as one entry, so a multi-byte
        // character stays whole; the loop relies on NextUtf8 always advancing.
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t start = at;
            NextUtf8(text, at);
            characters.emplace_back(text.substr(start, at - start));
        }
    }
    return characters;
}

// size is the font size; outlineWidth is how far the outline shows beyond the glyph, since the
// stroke is drawn twice as wide and the fill then covers its inner half.
struct LetterStyle {
    double size;
    int top, bottom; // the fill's gradient
    int outline;
    double outlineWidth;
    bool shadow;
};

// Large friendly lettering: a gradient fill, a thick rounded outline and a
// soft drop shadow. (x, y) is the left end of the baseline.
void Lettering(cairo_t* cr, const std::string& text, double x, double y, const LetterStyle& s) {
    cairo_select_font_face(cr, kFace, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, s.size);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The shadow is offset by 5% and 7% of the size and both stroked and filled, so it takes the
    // outline's full shape.
    if (s.shadow) {
        cairo_new_path(cr);
        cairo_move_to(cr, x + s.size * 0.05, y + s.size * 0.07);
        cairo_text_path(cr, text.c_str());
        SetColour(cr, 0x000000, 0.35);
        cairo_set_line_width(cr, s.outlineWidth * 2);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text.c_str());
    SetColour(cr, s.outline);
    cairo_set_line_width(cr, s.outlineWidth * 2);
    cairo_stroke_preserve(cr);
    // The gradient runs from 0.75 of the size above the baseline down to it; at size 30 that is y
    // - 22.5 to y.
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, y - s.size * 0.75, 0, y);
    AddStop(fill, 0.0, s.top);
    AddStop(fill, 0.5, Mix(s.top, s.bottom, 0.5));
    AddStop(fill, 1.0, s.bottom);
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    cairo_pattern_destroy(fill);
    // A gloss over the upper half.
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text.c_str());
    // Clipping to the glyph paths keeps the white band on the letters only; restore drops the clip
    // for later drawing. The band starts a full size above the baseline, is 0.42 of the size tall,
    // and is 4000 pixels wide to cover any text.
    cairo_save(cr);
    cairo_clip(cr);
    cairo_rectangle(cr, x - 4, y - s.size, 4000, s.size * 0.42);
    SetColour(cr, 0xFFFFFF, 0.35);
    cairo_fill(cr);
    cairo_restore(cr);
}

// The width the lettering takes, outline included.
double LetteringWidth(cairo_t* cr, const std::string& text, const LetterStyle& s) {
    cairo_select_font_face(cr, kFace, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, s.size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    // Adds the outline on both sides and 8% of the size for the shadow's offset; size 30 with
    // outline 3 gives advance + 6 + 2.4.
    return extents.x_advance + 2 * s.outlineWidth + s.size * 0.08;
}

// A picture of `text` in the style, sized to fit, masked.
ClpImage Words(const std::string& text, const LetterStyle& style, int height) {
    int width = 0;
    {
        // Only a context for text extents is needed, so a tiny canvas serves; the braces free it
        // before the real canvas is made. The 4 extra pixels are a margin.
        Canvas measure(8, 8);
        width = static_cast<int>(std::ceil(LetteringWidth(*measure, text, style))) + 4;
    }
    Canvas canvas(width, height);
    // Starting at outlineWidth + 2 keeps the left outline on the canvas; a baseline at mid-height
    // plus 0.36 of the size centres the letters vertically.
    Lettering(*canvas, text, style.outlineWidth + 2, height * 0.5 + style.size * 0.36, style);
    return canvas.ToImage(true);
}

std::vector<ClpFrame> OneSequence(int first, int count) {
    std::vector<ClpFrame> frames;
    for (int i = 0; i < count; ++i) {
        // One frame per picture, showing images first .. first + count - 1 in order.
        frames.push_back({0, 0, first + i, kClpKeyFromCorner, 0, 0, 0});
    }
    return frames;
}

ClpFile SingleImage(ClpImage image) {
    ClpFile file;
    file.images.push_back(std::move(image));
    return file;
}

// ---- The backdrop ----

void Bubbles(cairo_t* cr, double left, double top, double right, double bottom, unsigned seed,
             int count) {
    // Three generator steps per bubble give x, y and a radius of 4..21, so a fixed seed always
    // yields the same bubbles. The modulo needs right > left and bottom > top.
    for (int i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        const double x = left + (seed >> 8) % static_cast<unsigned>(right - left);
        seed = seed * 1103515245u + 12345u;
        const double y = top + (seed >> 8) % static_cast<unsigned>(bottom - top);
        seed = seed * 1103515245u + 12345u;
        const double r = 4 + (seed >> 8) % 18;
        CirclePath(cr, x, y, r);
        // The radial gradient's inner circle sits up and left of the centre for a highlight; the
        // brighter rim stop at 1.0 outlines the bubble.
        cairo_pattern_t* bubble =
            cairo_pattern_create_radial(x - r * 0.3, y - r * 0.3, r * 0.1, x, y, r);
        AddStop(bubble, 0.0, 0xFFFFFF, 0.35);
        AddStop(bubble, 0.8, 0xFFFFFF, 0.08);
        AddStop(bubble, 1.0, 0xFFFFFF, 0.25);
        cairo_set_source(cr, bubble);
        cairo_fill(cr);
        cairo_pattern_destroy(bubble);
    }
}

} // namespace

ClpFile Backdrop() {
    Canvas canvas(800, 600);
    cairo_t* cr = *canvas;
    // Sky.
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 600);
    AddStop(sky, 0.0, 0x7AD8FF);
    AddStop(sky, 0.6, 0x3AA8E8);
    AddStop(sky, 1.0, 0x2070C0);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    Bubbles(cr, 580, 0, 800, 600, 7, 26);

    // The playing field: a deep, calm well inside a glossy frame.
    RoundedRect(cr, 2, 2, 575, 492, 14);
    cairo_pattern_t* frame = cairo_pattern_create_linear(0, 0, 0, 494);
    AddStop(frame, 0.0, 0xF4FBFF);
    AddStop(frame, 1.0, 0x8FB8DA);
    cairo_set_source(cr, frame);
    cairo_fill(cr);
    RoundedRect(cr, 8, 8, 563, 480, 8);
    cairo_pattern_t* well = cairo_pattern_create_linear(0, 8, 0, 488);
    AddStop(well, 0.0, 0x1B2F63);
    AddStop(well, 1.0, 0x0E1A3C);
    cairo_set_source(cr, well);
    cairo_fill(cr);
    cairo_pattern_destroy(well);
    // Faint rows so the hexagonal grid can be felt.
    for (int row = 0; row < 16; ++row) {
        for (int column = 0; column < 17; ++column) {
            CirclePath(cr, column * 32 + 9 + (row % 2) * 16 + 16, row * 32 + 9 + 16, 2);
            SetColour(cr, 0x6F8CD0, 0.16);
            cairo_fill(cr);
        }
    }
    // The floor line balls must not reach.
    cairo_new_path(cr);
    // At y = 487.5 the 1-pixel line covers exactly one pixel row instead of blurring over two.
    cairo_move_to(cr, 12, 487.5);
    cairo_line_to(cr, 567, 487.5);
    SetColour(cr, 0xFF8A8A, 0.45);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_pattern_destroy(frame);

    // The shelf below the field.
    RoundedRect(cr, 2, 498, 575, 100, 14);
    cairo_pattern_t* shelf = cairo_pattern_create_linear(0, 498, 0, 598);
    AddStop(shelf, 0.0, 0xFFE7A8);
    AddStop(shelf, 1.0, 0xE0A850);
    cairo_set_source(cr, shelf);
    cairo_fill(cr);
    cairo_pattern_destroy(shelf);
    // The launcher's cradle around (288, 543), and the waiting ball's at (31, 577).
    for (auto [x, y, r] : {std::array<double, 3>{288, 543, 24}, {31, 577, 20}}) {
        CirclePath(cr, x, y, r);
        cairo_pattern_t* cradle = cairo_pattern_create_radial(x, y - 4, r * 0.3, x, y, r);
        AddStop(cradle, 0.0, 0x5A3A10, 0.7);
        AddStop(cradle, 1.0, 0xB07A30, 0.35);
        cairo_set_source(cr, cradle);
        cairo_fill(cr);
    }
    // The right-hand panel: the player's card (620..750 x 400..540) and the score tray.
    RoundedRect(cr, 612, 392, 146, 156, 12);
    SetColour(cr, 0xFFFFFF, 0.28);
    cairo_fill_preserve(cr);
    SetColour(cr, 0xFFFFFF, 0.6);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    RoundedRect(cr, 582, 552, 214, 44, 10);
    SetColour(cr, 0x0E1A3C, 0.55);
    cairo_fill(cr);

    // Unmasked, since the backdrop covers the whole screen.
    ClpImage image = canvas.ToImage(false);
    image.type = kClpJpeg; // a large painted picture: stored as JPEG
    return SingleImage(std::move(image));
}

ClpFile SpriteFont(int font) {
    static const LetterStyle kStyles[] = {
        {30, 0xFFF07A, 0xFF9A1A, 0x7A2A00, 3.0, true},  // labels: warm, large
        {28, 0xFFFFFF, 0x9AD0FF, 0x0A2A70, 3.0, true},  // digits: cool
        {18, 0xFFFFFF, 0xDDE8FF, 0x1A2A50, 2.2, false}, // names: plain, readable
    };
    // font must be 0, 1 or 2; it indexes kStyles unchecked.
    const LetterStyle& style = kStyles[font];
    // Leaves room for outline and shadow: size 30 gives 43 pixels.
    const int height = static_cast<int>(style.size * 1.3) + 4;
    ClpFile file;
    // One picture per font character, in FontCharacters order; no sequences are added.
    for (const std::string& c : FontCharacters()) {
        file.images.push_back(Words(c, style, height));
    }
    return file;
}

namespace {

// The score's digits: glossy white numbers 22 pixels apart.
ClpFile ScoreDigits() {
    const LetterStyle style{30, 0xFFFFFF, 0xBFE4FF, 0x0A2A70, 2.5, false};
    ClpFile file;
    for (int digit = 0; digit < 10; ++digit) {
        // Cells are 22 pixels wide, the spacing the score is drawn at; the extra 2.5 shifts the
        // glyph right by the outline width, so the outlined digit, not the bare glyph, is centred.
        Canvas canvas(22, 34);
        cairo_t* cr = *canvas;
        const std::string text(1, static_cast<char>('0' + digit));
        const double width = LetteringWidth(cr, text, style);
        Lettering(cr, text, (22 - width) / 2 + 2.5, 28, style);
        file.images.push_back(canvas.ToImage(true));
    }
    // A single 10-frame sequence, so frame number equals digit, which is how the preview picks
    // value % 10.
    file.sequences.push_back(OneSequence(0, 10));
    return file;
}

// A socket of the misses indicator.
ClpFile IndicatorSlot() {
    Canvas canvas(38, 38);
    cairo_t* cr = *canvas;
    // A disc of radius 18, shading dark to light downwards, under a hole of radius 15, shading the
    // other way, leaves a 3-pixel rim.
    CirclePath(cr, 19, 19, 18);
    cairo_pattern_t* rim = cairo_pattern_create_linear(0, 0, 0, 38);
    AddStop(rim, 0.0, 0x8A5A20);
    AddStop(rim, 1.0, 0xFFE0A0);
    cairo_set_source(cr, rim);
    cairo_fill(cr);
    CirclePath(cr, 19, 19, 15);
    cairo_pattern_t* hole = cairo_pattern_create_radial(19, 16, 2, 19, 19, 15);
    AddStop(hole, 0.0, 0x6A4414);
    AddStop(hole, 1.0, 0x3A2206);
    cairo_set_source(cr, hole);
    cairo_fill(cr);
    cairo_pattern_destroy(rim);
    cairo_pattern_destroy(hole);
    return SingleImage(canvas.ToImage(true));
}

// The indicator's small ball: a silver ball growing over frames 0..14, where
// it stays.
ClpFile SmallBall() {
    ClpFile file;
    for (int k = 0; k < 15; ++k) {
        Canvas canvas(34, 34);
        cairo_t* cr = *canvas;
        // The radius grows 1, 2, ... 15 pixels over the frames.
        const double r = 15.0 * (k + 1) / 15;
        if (r > 0.5) {
            CirclePath(cr, 17, 17, r);
            SetShading(cr, 17 - r * 0.35, 17 - r * 0.4, r * 0.05, 17, 17, r * 1.2, 0xFFFFFF, 0.5,
                       0xC8D4E8, 0x5A6A88);
            cairo_fill(cr);
        }
        file.images.push_back(canvas.ToImage(true));
    }
    file.sequences.push_back(OneSequence(0, 15));
    // The last frame holds, so the sequence stops on the full-size ball; the preview draws frame
    // 14.
    file.sequences.back().back().action = kFrameHold;
    return file;
}

ClpFile Sign(const std::string& text, int top, int bottom, int outline, double size) {
    // The picture height is 1.35 of the size plus 6: PAUSE at 64 gets 92 pixels.
    return SingleImage(
        Words(text, {size, top, bottom, outline, 3.0, true}, static_cast<int>(size * 1.35) + 6));
}

} // namespace

// The large letters of the questions and the intro: the label font's look,
// each glyph narrowed to fit the 22-pixel spacing the lines use.
ClpFile LargeLetters() {
    const LetterStyle style{34, 0xFFF07A, 0xFF9A1A, 0x7A2A00, 3.0, true};
    ClpFile file;
    for (const std::string& text : FontCharacters()) {
        Canvas canvas(26, 44);
        cairo_t* cr = *canvas;
        const double width = LetteringWidth(cr, text, style);
        // Only glyphs wider than 25 pixels are squeezed, horizontally: a width of 40 gives 0.625.
        // The translate then centres the squeezed width in the 26-pixel cell.
        const double squeeze = std::min(1.0, 25.0 / width);
        cairo_save(cr);
        cairo_translate(cr, (26 - width * squeeze) / 2, 0);
        cairo_scale(cr, squeeze, 1.0);
        // Drawing at x = outlineWidth keeps the left outline inside the cell.
        Lettering(cr, text, style.outlineWidth, 36, style);
        cairo_restore(cr);
        file.images.push_back(canvas.ToImage(true));
    }
    return file;
}

bool HasGeneralPicture(int number) {
    // Must list the same numbers as GeneralPicture's cases.
    switch (number) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 11:
    case 12:
    case 13:
    case 24:
    case 29:
    case 39:
    case 43:
    case 44: return true;
    default: return false;
    }
}

ClpFile GeneralPicture(int number) {
    switch (number) {
    case 0: return ScoreDigits();
    case 1: return IndicatorSlot();
    case 2: return SmallBall();
    // Sign text is translated at the moment the picture is built.
    case 3: return Sign(Tr("DEMO"), 0xFFFFFF, 0xFFC0F0, 0x7A1A6A, 30);
    case 4: return Sign(Tr("REPLAY"), 0xFFFFFF, 0xC0FFD0, 0x1A6A3A, 30);
    case 11: return Sign(Tr("PAUSE"), 0xFFFFFF, 0xB0E0FF, 0x0A2A70, 64);
    case 12: return Sign(Tr("Strategy"), 0xFFF07A, 0xFF9A1A, 0x7A2A00, 32);
    case 13: return Sign(Tr("Arcade"), 0xFFB0B0, 0xFF3A3A, 0x6A0A0A, 32);
    case 24: return Sign(Tr("Marathon"), 0xE8D0FF, 0x9B4BD6, 0x3A0E62, 32);
    case 29: return Sign(Tr("Sniper"), 0xC0FFC8, 0x35B548, 0x0B5220, 32);
    case 39: return LargeLetters();
    case 43: return Sign(Tr("Versus"), 0xCFF4FF, 0x2A8FD6, 0x0A2F5A, 32);
    case 44: return Sign(Tr("Puzzle"), 0xFFE0C0, 0xE8782A, 0x5A2A0A, 32);
    default: return {};
    }
}

namespace {

// An empty label leaves the icon alone, larger and centred.
struct ButtonLook {
    int diameter;
    int colour;
    const char* label; // under the icon, or empty
    int icon;          // what is drawn in the bubble
};

enum Icon {
    kIconNew,
    kIconMenu,
    kIconOptions,
    kIconTrophy,
    kIconPlayers,
    kIconDemo,
    kIconReplay,
    kIconHelp,
    kIconFullScreen,
    kIconMinimise,
    kIconExit
};

void DrawIcon(cairo_t* cr, int icon, double cx, double cy, double s) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, s * 0.16);
    SetColour(cr, 0xFFFFFF);
    cairo_new_path(cr);
    switch (icon) {
    case kIconNew: // a star burst
        // Ten points 36 degrees apart from the top, alternating between 0.6 s and 0.25 s, make a
        // five-pointed star.
        for (int i = 0; i < 10; ++i) {
            const double a = -kPi / 2 + i * kPi / 5;
            const double r = i % 2 ? s * 0.25 : s * 0.6;
            i == 0 ? cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a))
                   : cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        }
        cairo_close_path(cr);
        cairo_fill(cr);
        break;
    case kIconMenu:
        for (int i = -1; i <= 1; ++i) {
            cairo_move_to(cr, cx - s * 0.45, cy + i * s * 0.35);
            cairo_line_to(cr, cx + s * 0.45, cy + i * s * 0.35);
        }
        cairo_stroke(cr);
        break;
    case kIconOptions: // a gear
        // Eight spokes from 0.35 s to 0.6 s around a ring of radius 0.38 s.
        for (int i = 0; i < 8; ++i) {
            const double a = i * kPi / 4;
            cairo_move_to(cr, cx + s * 0.35 * std::cos(a), cy + s * 0.35 * std::sin(a));
            cairo_line_to(cr, cx + s * 0.6 * std::cos(a), cy + s * 0.6 * std::sin(a));
        }
        cairo_stroke(cr);
        cairo_arc(cr, cx, cy, s * 0.38, 0, 2 * kPi);
        cairo_stroke(cr);
        break;
    case kIconTrophy:
        cairo_move_to(cr, cx - s * 0.4, cy - s * 0.5);
        cairo_line_to(cr, cx + s * 0.4, cy - s * 0.5);
        cairo_curve_to(cr, cx + s * 0.4, cy + s * 0.1, cx + s * 0.15, cy + s * 0.2, cx,
                       cy + s * 0.2);
        cairo_curve_to(cr, cx - s * 0.15, cy + s * 0.2, cx - s * 0.4, cy + s * 0.1, cx - s * 0.4,
                       cy - s * 0.5);
        cairo_fill(cr);
        cairo_rectangle(cr, cx - s * 0.07, cy + s * 0.15, s * 0.14, s * 0.25);
        cairo_rectangle(cr, cx - s * 0.28, cy + s * 0.38, s * 0.56, s * 0.14);
        cairo_fill(cr);
        break;
    case kIconPlayers:
        cairo_arc(cr, cx, cy - s * 0.22, s * 0.22, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_arc(cr, cx, cy + s * 0.55, s * 0.45, kPi, 2 * kPi);
        cairo_fill(cr);
        break;
    case kIconDemo: // play
        cairo_move_to(cr, cx - s * 0.3, cy - s * 0.45);
        cairo_line_to(cr, cx + s * 0.45, cy);
        cairo_line_to(cr, cx - s * 0.3, cy + s * 0.45);
        cairo_close_path(cr);
        cairo_fill(cr);
        break;
    case kIconReplay: // a turning arrow
        cairo_arc(cr, cx, cy, s * 0.4, -kPi * 0.2, kPi * 1.4);
        cairo_stroke(cr);
        cairo_move_to(cr, cx + s * 0.5, cy - s * 0.45);
        cairo_line_to(cr, cx + s * 0.35, cy - s * 0.05);
        cairo_line_to(cr, cx + s * 0.05, cy - s * 0.3);
        cairo_close_path(cr);
        cairo_fill(cr);
        break;
    case kIconHelp: {
        cairo_select_font_face(cr, kFace, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, s * 1.3);
        cairo_text_extents_t e;
        cairo_text_extents(cr, "?", &e);
        // Centres the ink box of the '?' rather than its advance, using the extents' bearings.
        cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
        cairo_show_text(cr, "?");
        break;
    }
    case kIconFullScreen:
        cairo_rectangle(cr, cx - s * 0.45, cy - s * 0.35, s * 0.9, s * 0.7);
        cairo_stroke(cr);
        break;
    case kIconMinimise:
        cairo_move_to(cr, cx - s * 0.4, cy + s * 0.3);
        cairo_line_to(cr, cx + s * 0.4, cy + s * 0.3);
        cairo_stroke(cr);
        break;
    default: // exit: a cross
        cairo_move_to(cr, cx - s * 0.35, cy - s * 0.35);
        cairo_line_to(cr, cx + s * 0.35, cy + s * 0.35);
        cairo_move_to(cr, cx + s * 0.35, cy - s * 0.35);
        cairo_line_to(cr, cx - s * 0.35, cy + s * 0.35);
        cairo_stroke(cr);
        break;
    }
}

// One look of a bubble button: 0 normal, 1 pressed (darker, sunk by a
// pixel), 2 highlighted (brighter, with a glow).
ClpImage BubbleLook(const ButtonLook& b, int look) {
    // Two pixels of margin hold the highlight's ring at r + 1.5 and the pressed look's 1-pixel
    // shift.
    const int size = b.diameter + 4;
    Canvas canvas(size, size);
    cairo_t* cr = *canvas;
    const double c = size / 2.0 + (look == 1 ? 1 : 0);
    const double r = b.diameter / 2.0;
    // Pressed mixes the colour 25% towards black; highlighted mixes it 20% towards white.
    const int base = look == 1 ? Mix(b.colour, 0x000000, 0.25)
                               : (look == 2 ? Mix(b.colour, 0xFFFFFF, 0.2) : b.colour);
    if (look == 2) {
        CirclePath(cr, c, c, r + 1.5);
        SetColour(cr, 0xFFFFFF, 0.7);
        cairo_fill(cr);
    }
    CirclePath(cr, c, c, r);
    SetShading(cr, c - r * 0.3, c - r * 0.4, r * 0.1, c, c, r * 1.2, Mix(base, 0xFFFFFF, 0.45), 0.6,
               base, Mix(base, 0x000000, 0.4));
    cairo_fill(cr);
    const bool labelled = b.label && *b.label;
    // With a label, the icon rises by 0.18 r and shrinks from 0.62 r to 0.5 r to leave room.
    DrawIcon(cr, b.icon, c, labelled ? c - r * 0.18 : c, r * (labelled ? 0.5 : 0.62));
    if (labelled) {
        const char* label = TrC("round button", b.label);
        // The word keeps inside the bubble's chord at its baseline.
        const double size = FittedSize(cr, label, std::max(9.0, r * 0.3), r * 1.6);
        cairo_select_font_face(cr, kFace, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, size);
        cairo_text_extents_t e;
        cairo_text_extents(cr, label, &e);
        cairo_move_to(cr, c - e.width / 2 - e.x_bearing, c + r * 0.6);
        SetColour(cr, 0xFFFFFF);
        cairo_show_text(cr, label);
    }
    // The gloss.
    cairo_save(cr);
    // A unit circle under this scale becomes an ellipse 0.6 r by 0.32 r above and left of centre;
    // the gradient's -1..1 spans it top to bottom in the scaled space, and restore undoes the
    // transform.
    cairo_translate(cr, c - r * 0.2, c - r * 0.5);
    cairo_scale(cr, r * 0.6, r * 0.32);
    CirclePath(cr, 0, 0, 1);
    cairo_pattern_t* gloss = cairo_pattern_create_linear(0, -1, 0, 1);
    AddStop(gloss, 0.0, 0xFFFFFF, 0.65);
    AddStop(gloss, 1.0, 0xFFFFFF, 0.0);
    cairo_set_source(cr, gloss);
    cairo_fill(cr);
    cairo_pattern_destroy(gloss);
    cairo_restore(cr);
    return canvas.ToImage(true);
}

const std::map<int, ButtonLook>& GameScreenButtons() {
    // Burst colours follow the buttons' ids on the game screen.
    static const std::map<int, ButtonLook> buttons = {
        {0, {64, 0x2F7DE1, TrNoopC("round button", "NEW"), kIconNew}},
        {1, {54, 0xB8C4DA, TrNoopC("round button", "MENU"), kIconMenu}},
        {2, {64, 0x1CC2C9, TrNoopC("round button", "OPTIONS"), kIconOptions}},
        {3, {62, 0x2F7DE1, TrNoopC("round button", "TOP 10"), kIconTrophy}},
        {4, {64, 0x1CC2C9, TrNoopC("round button", "PLAYERS"), kIconPlayers}},
        {5, {58, 0x9B4BD6, TrNoopC("round button", "DEMO"), kIconDemo}},
        {6, {56, 0xB8C4DA, TrNoopC("round button", "REPLAY"), kIconReplay}},
        {7, {30, 0x1CC2C9, "", kIconHelp}},
        {8, {30, 0x1CC2C9, "", kIconFullScreen}},
        {9, {30, 0x1CC2C9, "", kIconMinimise}},
        {10, {30, 0xE8322E, "", kIconExit}},
    };
    return buttons;
}

} // namespace

// True for numbers 0..10.
bool HasButton(int number) { return GameScreenButtons().count(number) > 0; }

ClpFile Button(int number) {
    ClpFile file;
    const ButtonLook& look = GameScreenButtons().at(number);
    // Each look gets its own one-frame sequence, so the sequence index is the look: the preview's
    // sequence 2 for button 3 shows it highlighted.
    for (int state = 0; state < 3; ++state) {
        file.images.push_back(BubbleLook(look, state));
        file.sequences.push_back(OneSequence(state, 1));
    }
    return file;
}

} // namespace pelloria::assets
