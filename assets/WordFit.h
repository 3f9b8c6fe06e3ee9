#pragma once

#include <cairo.h>
#include <string>
#include <vector>

namespace pelloria::assets {

// The size at which `text` in the bold face stays within `maxWidth`, at most
// `size`. Shrinking is kept small enough to read: a word that would need more
// is noted in UnfitWords and drawn at the smallest size all the same; one
// that comes out under 9 pixels high (12 on a 1280 x 800 screen, where the
// game is drawn 4/3 as large) in SmallWords.
double FittedSize(cairo_t* cr, const std::string& text, double size, double maxWidth);

// The words drawn so far that did not fit their place.
std::vector<std::string>& UnfitWords();
// The words drawn so far too small to read on a handheld.
std::vector<std::string>& SmallWords();

} // namespace pelloria::assets
