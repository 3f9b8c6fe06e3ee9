/*
 * Paints cartoon portraits with cairo on 216 by 248 canvases and returns them as Photo entries,
 * each pairing a file name with an RGB image: the mascot first, then one per Person. Portrait
 * draws back to front: a backdrop gradient with faint bubbles, the hair that hangs behind the
 * head, then the shoulders, neck and face with their optional features, and last the hair over the
 * forehead. The helpers split path and paint. Ellipse only builds a path, and Paint, or SetColour
 * followed by a fill or stroke, consumes it, so each shape is built just before it is filled.
 */
#include "assets/PhotoArt.h"

#include "assets/Canvas.h"
#include "packnames/AssetNames.h"

#include <cmath>

namespace pelloria::assets {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Every picture shares this canvas size. The hard-coded coordinates assume it, with the face
// centred at x 108.
constexpr int kWidth = 216;
constexpr int kHeight = 248;

// The hair style is chosen per person; HairBack and HairFront each draw their own subset of
// styles.
enum class Hair { kShort, kLong, kPonytails, kSpiky, kBun, kBald, kCurly, kCap, kNone };

// One sitter. The hair colour also colours the brows, beard, moustache, the tufts of the bald
// style and the cap.
struct Person {
    const char* file;
    int background; // top of the backdrop gradient
    int skin;
    int hair;
    Hair style;
    int shirt;
    bool glasses;
    bool beard;
    bool moustache;
    bool wrinkles;
};

// Builds an ellipse path by scaling a unit circle. cairo keeps paths in device space, so after
// restore the path stays elliptical while the line width of a later stroke is unscaled. new_path
// first drops any earlier path.
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
}

// Fills the current path with a soft top-left light.
void Paint(cairo_t* cr, int colour, double cx, double cy, double size) {
    // The light sits 0.3 and 0.35 of `size` up and left of the centre and spreads out to 1.1 times
    // `size`, running from a whitened tint through the colour to a darkened one.
    SetShading(cr, cx - size * 0.3, cy - size * 0.35, size * 0.1, cx, cy, size * 1.1,
               Mix(colour, 0xFFFFFF, 0.25), 0.7, colour, Mix(colour, 0x000000, 0.25));
    // fill_preserve keeps the path, so the same outline is then stroked darker, 2 units wide.
    cairo_fill_preserve(cr);
    SetColour(cr, Mix(colour, 0x000000, 0.45), 0.6);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void Backdrop(cairo_t* cr, int colour) {
    // A vertical gradient down the whole height, lighter at the top and darker at the bottom.
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, kHeight);
    AddStop(sky, 0.0, Mix(colour, 0xFFFFFF, 0.35));
    AddStop(sky, 1.0, Mix(colour, 0x000000, 0.15));
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    // The context holds its own reference to its source, so the pattern can be released right
    // away.
    cairo_pattern_destroy(sky);
    // A few soft bubbles behind the sitter.
    for (auto [x, y, r] :
         {std::array<double, 3>{30, 40, 18}, {185, 60, 26}, {175, 150, 12}, {40, 130, 10}}) {
        Ellipse(cr, x, y, r, r);
        SetColour(cr, 0xFFFFFF, 0.18);
        cairo_fill(cr);
    }
}

void HairBack(cairo_t* cr, const Person& p) {
    switch (p.style) {
    // Long hair is a closed curve around the head. The face is painted over it later, leaving it
    // visible at the sides and below.
    case Hair::kLong:
        cairo_new_path(cr);
        cairo_move_to(cr, 52, 110);
        cairo_curve_to(cr, 40, 190, 70, 215, 108, 205);
        cairo_curve_to(cr, 146, 215, 176, 190, 164, 110);
        cairo_curve_to(cr, 160, 50, 56, 50, 52, 110);
        Paint(cr, p.hair, 108, 120, 90);
        break;
    case Hair::kPonytails:
        for (double side : {-1.0, 1.0}) {
            // Two bunches, 68 units either side of the centre.
            Ellipse(cr, 108 + side * 68, 132, 20, 34);
            Paint(cr, p.hair, 108 + side * 68, 132, 30);
        }
        break;
    case Hair::kBun:
        Ellipse(cr, 108, 42, 26, 22);
        Paint(cr, p.hair, 108, 42, 26);
        break;
    case Hair::kCurly:
        for (int i = 0; i < 11; ++i) {
            // Eleven circles along an arc from 0.95π to 2.05π. With y pointing down, angles near
            // 1.5π lie above the centre, so the curls ring the top and sides of the head.
            const double a = kPi * (0.95 + i * 0.11);
            Ellipse(cr, 108 + 62 * std::cos(a), 112 + 60 * std::sin(a), 20, 20);
            Paint(cr, p.hair, 108 + 62 * std::cos(a), 112 + 60 * std::sin(a), 20);
        }
        break;
    default: break;
    }
}

void HairFront(cairo_t* cr, const Person& p) {
    // Clearing the path first means kNone leaves nothing to draw.
    cairo_new_path(cr);
    switch (p.style) {
    case Hair::kShort:
    case Hair::kLong:
    case Hair::kPonytails:
    case Hair::kBun:
    case Hair::kCurly:
        // The fringe shared by these styles: a dome over the forehead whose lower edge dips to a
        // parting near x 100.
        cairo_move_to(cr, 56, 112);
        cairo_curve_to(cr, 52, 52, 164, 52, 160, 112);
        cairo_curve_to(cr, 140, 88, 120, 80, 100, 84);
        cairo_curve_to(cr, 86, 86, 70, 96, 56, 112);
        Paint(cr, p.hair, 108, 80, 60);
        break;
    case Hair::kSpiky:
        cairo_move_to(cr, 56, 110);
        // Nine spikes 13 units apart, with tips alternating between heights 50 and 60 and valleys
        // at 78.
        for (int i = 0; i <= 8; ++i) {
            const double x = 56 + i * 13;
            cairo_line_to(cr, x + 6, 50 + (i % 2) * 10);
            cairo_line_to(cr, x + 13, 78);
        }
        cairo_line_to(cr, 162, 110);
        cairo_curve_to(cr, 140, 88, 80, 84, 56, 110);
        Paint(cr, p.hair, 108, 76, 60);
        break;
    case Hair::kCap:
        cairo_move_to(cr, 54, 100);
        cairo_curve_to(cr, 54, 40, 162, 40, 162, 100);
        // The cap's crown is closed along its flat lower edge. The brim is a flattened ellipse off
        // to the right, a shade darker.
        cairo_close_path(cr);
        Paint(cr, p.hair, 108, 70, 60);
        Ellipse(cr, 150, 100, 40, 9);
        Paint(cr, Mix(p.hair, 0x000000, 0.2), 150, 100, 30);
        break;
    case Hair::kBald:
        // Bald heads get only tufts over the ears, 50 units out from the centre.
        for (double side : {-1.0, 1.0}) {
            Ellipse(cr, 108 + side * 50, 106, 12, 20);
            Paint(cr, p.hair, 108 + side * 50, 106, 16);
        }
        break;
    case Hair::kNone: break;
    }
}

void Face(cairo_t* cr, const Person& p) {
    // Neck and shoulders.
    cairo_new_path(cr);
    // Shoulders come first, then the neck square over them, then the ears, and the head last so
    // that it covers the neck's top edge.
    cairo_move_to(cr, 20, kHeight);
    cairo_curve_to(cr, 24, 200, 70, 186, 108, 186);
    cairo_curve_to(cr, 146, 186, 192, 200, 196, kHeight);
    cairo_close_path(cr);
    Paint(cr, p.shirt, 108, 220, 90);
    cairo_rectangle(cr, 92, 160, 32, 32);
    SetColour(cr, Mix(p.skin, 0x000000, 0.12));
    cairo_fill(cr);
    // Ears and head.
    for (double side : {-1.0, 1.0}) {
        Ellipse(cr, 108 + side * 54, 122, 10, 15);
        Paint(cr, p.skin, 108 + side * 54, 122, 14);
    }
    Ellipse(cr, 108, 118, 54, 62);
    Paint(cr, p.skin, 108, 118, 60);
    // Cheeks.
    for (double side : {-1.0, 1.0}) {
        // A translucent blush, filled without an outline.
        Ellipse(cr, 108 + side * 30, 138, 11, 7);
        SetColour(cr, 0xFF7A7A, 0.28);
        cairo_fill(cr);
    }
    // Eyes with a sparkle.
    for (double side : {-1.0, 1.0}) {
        // Each eye is white, with a dark pupil a little lower and a small white sparkle 1.5 units
        // left of centre.
        Ellipse(cr, 108 + side * 20, 116, 7, 9);
        SetColour(cr, 0xFFFFFF);
        cairo_fill(cr);
        Ellipse(cr, 108 + side * 20, 118, 4.5, 5.5);
        SetColour(cr, 0x3A2A1A);
        cairo_fill(cr);
        Ellipse(cr, 108 + side * 20 - 1.5, 116, 1.6, 1.6);
        SetColour(cr, 0xFFFFFF);
        cairo_fill(cr);
        // Brows.
        cairo_new_path(cr);
        cairo_move_to(cr, 108 + side * 10, 102);
        cairo_curve_to(cr, 108 + side * 16, 97, 108 + side * 26, 97, 108 + side * 30, 101);
        // The brows take the hair colour, darkened.
        SetColour(cr, Mix(p.hair, 0x000000, 0.3));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    if (p.wrinkles) {
        // Two short lines beside each eye.
        for (double side : {-1.0, 1.0}) {
            cairo_new_path(cr);
            cairo_move_to(cr, 108 + side * 32, 112);
            cairo_line_to(cr, 108 + side * 38, 109);
            cairo_move_to(cr, 108 + side * 32, 118);
            cairo_line_to(cr, 108 + side * 38, 119);
            SetColour(cr, Mix(p.skin, 0x000000, 0.35));
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
    }
    // Nose and smile.
    cairo_new_path(cr);
    cairo_move_to(cr, 108, 122);
    cairo_curve_to(cr, 104, 132, 106, 136, 112, 135);
    SetColour(cr, Mix(p.skin, 0x000000, 0.3));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The beard comes after the nose but before the mouth, so the mouth shows on top of it.
    if (p.beard) {
        cairo_new_path(cr);
        cairo_move_to(cr, 60, 128);
        cairo_curve_to(cr, 64, 190, 152, 190, 156, 128);
        cairo_curve_to(cr, 140, 150, 76, 150, 60, 128);
        Paint(cr, p.hair, 108, 160, 40);
    }
    cairo_new_path(cr);
    // The mouth is a closed curve, filled dark red and outlined darker.
    cairo_move_to(cr, 90, 146);
    cairo_curve_to(cr, 98, 160, 118, 160, 126, 146);
    cairo_close_path(cr);
    SetColour(cr, 0x8A2A2A);
    cairo_fill_preserve(cr);
    SetColour(cr, 0x5A1A1A);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // The moustache comes after the mouth and covers its top edge.
    if (p.moustache) {
        for (double side : {-1.0, 1.0}) {
            Ellipse(cr, 108 + side * 10, 142, 12, 5);
            Paint(cr, p.hair, 108 + side * 10, 142, 12);
        }
    }
    // Glasses come last so they sit over the eyes, brows and wrinkles: faint white lenses with
    // dark rims 3 units wide. The bridge reuses that colour and width.
    if (p.glasses) {
        for (double side : {-1.0, 1.0}) {
            Ellipse(cr, 108 + side * 20, 117, 14, 12);
            SetColour(cr, 0xFFFFFF, 0.15);
            cairo_fill_preserve(cr);
            SetColour(cr, 0x303040);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        }
        cairo_new_path(cr);
        cairo_move_to(cr, 102, 115);
        cairo_line_to(cr, 114, 115);
        cairo_stroke(cr);
    }
}

// The "no name" player: a smiling ball with a question mark.
RgbImage Mascot() {
    // The mascot uses no Person: a shaded yellow ball with a highlight, two eyes, a round-capped
    // smile and a white bold question mark at the upper right.
    Canvas canvas(kWidth, kHeight);
    cairo_t* cr = *canvas;
    Backdrop(cr, 0x55CFFD);
    Ellipse(cr, 108, 128, 74, 74);
    SetShading(cr, 84, 100, 8, 108, 128, 90, 0xFFF4A8, 0.5, 0xF7C21B, 0x9E6400);
    cairo_fill(cr);
    Ellipse(cr, 82, 92, 20, 12);
    SetColour(cr, 0xFFFFFF, 0.8);
    cairo_fill(cr);
    for (double side : {-1.0, 1.0}) {
        Ellipse(cr, 108 + side * 22, 124, 8, 11);
        SetColour(cr, 0x3A2A1A);
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, 84, 152);
    cairo_curve_to(cr, 96, 170, 120, 170, 132, 152);
    cairo_set_line_width(cr, 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 54);
    cairo_move_to(cr, 150, 72);
    SetColour(cr, 0xFFFFFF);
    cairo_show_text(cr, "?");
    return canvas.ToRgb();
}

// The order of the calls is the painting order: backdrop, back hair, face, front hair.
RgbImage Portrait(const Person& p) {
    Canvas canvas(kWidth, kHeight);
    cairo_t* cr = *canvas;
    Backdrop(cr, p.background);
    HairBack(cr, p);
    Face(cr, p);
    HairFront(cr, p);
    return canvas.ToRgb();
}

} // namespace

std::vector<Photo> PaintPhotos() {
    const Person people[] = {
        // file, backdrop, skin, hair, style, shirt, glasses, beard, moustache, wrinkles
        {"01.jpg", 0x8FB8E0, 0xF2C8A0, 0xD8D8D8, Hair::kBald, 0x6A7FA8, true, false, true,
         true}, // grandad
        {"09.jpg", 0xF2B8C8, 0xF5CFAE, 0x7A4A2A, Hair::kLong, 0x3FA7A0, false, false, false,
         false}, // mother
        {"21.jpg", 0xFFD9A0, 0xF7D4B8, 0xC8782A, Hair::kPonytails, 0xE85A8A, false, false, false,
         false}, // daughter
        {"25.jpg", 0xA8E0A0, 0xE8B890, 0x3A2A1A, Hair::kSpiky, 0x2F7DE1, false, false, false,
         false}, // son, grandma's too
        {"28.jpg", 0xB8C8F0, 0xD9A57A, 0x2A1E16, Hair::kShort, 0x3A9A4A, false, true, false,
         false}, // father
        {"02.jpg", 0xE0C8F8, 0x8A5A3A, 0x1A1410, Hair::kCurly, 0xF7A21B, false, false, false,
         false}, // curly-haired girl
        {"03.jpg", 0xF8E8A0, 0xF2D0B0, 0xB03A2A, Hair::kCap, 0x9B4BD6, false, false, false,
         false}, // boy in a red cap
        {"04.jpg", 0xC8E8F8, 0xE0B088, 0x5A3A20, Hair::kBun, 0xC03A5A, true, false, false,
         false}, // teacher
        {"05.jpg", 0xD8F0C8, 0xC8906A, 0x202020, Hair::kShort, 0xF2F2F2, true, false, false,
         false}, // young man with glasses
        {"06.jpg", 0xF8D0B8, 0xF0D8C8, 0xB0B0B8, Hair::kBun, 0x7A5AA8, false, false, false,
         true}, // granny with a bun
        {"07.jpg", 0xB0D8D8, 0x9A6A48, 0x2A2A2A, Hair::kBald, 0xE06A2A, false, true, false,
         false}, // bearded uncle
    };
    std::vector<Photo> photos;
    // The mascot goes first under the default photo name, then the people in listed order, giving
    // twelve photos in all.
    photos.push_back({assetnames::kDefaultPhoto, Mascot()});
    for (const Person& person : people) {
        photos.push_back({person.file, Portrait(person)});
    }
    return photos;
}

} // namespace pelloria::assets
