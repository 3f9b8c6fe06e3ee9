#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Text for the game's pictures: FreeType glyphs from faces that fontconfig
// finds by name, antialiased and hinted as desktop text is.

namespace pelloria {

struct FontRequest {
    std::string face = "Arial"; // matched without regard to case
    int pixelHeight = 16;       // the em height in pixels
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

struct TextSize {
    int width = 0;
    int height = 0;
};

// A line of text as coverage: 0 = background, 255 = full text colour.
struct TextCoverage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> alpha;
};

// The text is UTF-8; bytes that do not form UTF-8 are read in the Windows
// Western code page.
TextSize MeasureText(const FontRequest& font, std::string_view text);
// False when no face could be loaded; the coverage box is the measured size.
bool RenderText(const FontRequest& font, std::string_view text, TextCoverage& coverage);

// Pixels for a size in points, as at 96 dots per inch (rounded as MulDiv does).
int PointsToPixels(int points);

} // namespace pelloria
