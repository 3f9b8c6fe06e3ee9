#include "assets/WordFit.h"

#include <algorithm>

namespace pelloria::assets {

namespace {
constexpr const char* kFace = "Liberation Sans";
constexpr double kSmallestScale = 0.6;
} // namespace

std::vector<std::string>& UnfitWords() {
    static std::vector<std::string> words;
    return words;
}

double FittedSize(cairo_t* cr, const std::string& text, double size, double maxWidth) {
    cairo_select_font_face(cr, kFace, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    if (maxWidth <= 0 || extents.width <= maxWidth) {
        return size;
    }
    const double scale = maxWidth / extents.width;
    if (scale < kSmallestScale) {
        UnfitWords().push_back(text);
    }
    return size * std::max(scale, kSmallestScale);
}

} // namespace pelloria::assets
