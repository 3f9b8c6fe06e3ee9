#include "assets/WordFit.h"

#include <algorithm>

namespace pelloria::assets {

namespace {
constexpr const char* kFace = "Liberation Sans";
constexpr double kSmallestScale = 0.6;
// Letters this high in the 800 x 600 picture stand 12 pixels high on a
// handheld's 1280 x 800 screen, where the game is drawn 4/3 as large.
constexpr double kSmallestReadable = 9.0;
} // namespace

std::vector<std::string>& UnfitWords() {
    static std::vector<std::string> words;
    return words;
}

std::vector<std::string>& SmallWords() {
    static std::vector<std::string> words;
    return words;
}

double FittedSize(cairo_t* cr, const std::string& text, double size, double maxWidth) {
    cairo_select_font_face(cr, kFace, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    const double scale =
        maxWidth <= 0 || extents.width <= maxWidth ? 1.0 : maxWidth / extents.width;
    const double fitted = size * std::max(scale, kSmallestScale);
    if (scale < kSmallestScale) {
        UnfitWords().push_back(text);
    } else if (fitted < kSmallestReadable) {
        SmallWords().push_back(text);
    }
    return fitted;
}

} // namespace pelloria::assets
