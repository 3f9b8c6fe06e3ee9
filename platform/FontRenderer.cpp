/*
 * Measures and rasterises a single line of text into an 8-bit coverage map with FreeType, finding
 * font files through fontconfig. Each character is decoded as UTF-8 where the bytes form a
 * multi-byte sequence, otherwise as one byte of the Western code page. A process-wide FaceCache
 * opens each face once per lower-cased name, boldness and slant. Both public functions hold the
 * cache's mutex across sizing and laying out, because faces are shared and sizing a face changes
 * it for every user. RenderText lays the text out twice: once to size the map, then again
 * rendering to fill it.
 */
#include "platform/FontRenderer.h"

#include "platform/Utf8.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include <map>
#include <mutex>
#include FT_FREETYPE_H

namespace pelloria {

namespace {

// Code points of the bytes 0x80..0x9F in the Western code page; the rest of
// the upper half is Latin-1.
constexpr char32_t kWesternHigh[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

char32_t CodePoint(char byte) {
    const auto value = static_cast<unsigned char>(byte);
    // Bytes 0x80 to 0x9F go through the table; every other byte, including 0xA0 to 0xFF, stands
    // for its own code point.
    return value >= 0x80 && value < 0xA0 ? kWesternHigh[value - 0x80] : value;
}

// The next character of the text: UTF-8 where the bytes form it (the
// catalogues' texts), otherwise one byte of the Western code page.
char32_t NextCharacter(std::string_view text, std::size_t& at) {
    const std::size_t start = at;
    const char32_t value = NextUtf8(text, at);
    // A step of one byte means ASCII or bytes that form no UTF-8 sequence; either way the byte
    // goes through the code page.
    return at == start + 1 ? CodePoint(text[start]) : value;
}

// The faces loaded so far, by lower-case name and style; FreeType and
// fontconfig live as long as the program.
class FaceCache {
public:
    static FaceCache& Instance() {
        static FaceCache cache;
        return cache;
    }

    FT_Face Face(const FontRequest& font) {
        std::string name = font.face;
        // Lower-cased, so names differing only in case share one entry.
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        const auto key = std::make_tuple(name, font.bold, font.italic);
        auto found = faces_.find(key);
        if (found != faces_.end()) {
            return found->second;
        }
        FT_Face face = Open(name, font.bold, font.italic);
        // A failed open is cached as null too, so a missing font is not searched for again on
        // every call.
        faces_[key] = face;
        return face;
    }

    // Face does not lock by itself; callers hold this mutex around it and their use of the face.
    std::mutex& Lock() { return lock_; }

    ~FaceCache() {
        for (auto& [key, face] : faces_) {
            if (face) {
                FT_Done_Face(face);
            }
        }
        if (library_) {
            FT_Done_FreeType(library_);
        }
        FcFini();
    }

private:
    FaceCache() {
        if (FT_Init_FreeType(&library_) != 0) {
            // With no library, every Open answers null.
            library_ = nullptr;
        }
        FcInit();
    }

    FT_Face Open(const std::string& name, bool bold, bool italic) {
        if (!library_) {
            return nullptr;
        }
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()));
        if (!pattern) {
            return nullptr;
        }
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        // Fontconfig's substitutions and defaults are applied before matching, and FcFontMatch
        // answers the best installed font, which may be of another family.
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        FcPatternDestroy(pattern);
        FT_Face face = nullptr;
        FcChar8* file = nullptr;
        int index = 0;
        if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            // The index picks the face inside a collection file; it stays 0 when the match has
            // none.
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            if (FT_New_Face(library_, reinterpret_cast<const char*>(file), index, &face) != 0) {
                face = nullptr;
            }
        }
        if (match) {
            FcPatternDestroy(match);
        }
        return face;
    }

    FT_Library library_ = nullptr;
    std::map<std::tuple<std::string, bool, bool>, FT_Face> faces_;
    std::mutex lock_;
};

struct LineMetrics {
    int ascent = 0;
    int descent = 0;
};

LineMetrics Metrics(FT_Face face) {
    // Ascent and descent rounded outwards, as the desktop's text cell is.
    const FT_Size_Metrics& size = face->size->metrics;
    // Metrics are 26.6 fixed point; adding 63 before the shift rounds up, so an ascender of 1000
    // (15.625 px) gives 16. The descender is negative and is negated.
    return {static_cast<int>((size.ascender + 63) >> 6),
            static_cast<int>((-size.descender + 63) >> 6)};
}

// Calls `glyph(pen x, slot)` for every character, answers the advance total.
template <typename OnGlyph>
int Layout(FT_Face face, std::string_view text, bool render, OnGlyph onGlyph) {
    int penX = 0;
    for (std::size_t at = 0; at < text.size();) {
        // A character the face lacks gets glyph index 0, the face's missing-glyph box.
        const FT_UInt index = FT_Get_Char_Index(face, NextCharacter(text, at));
        if (FT_Load_Glyph(face, index,
                          render ? FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT : FT_LOAD_TARGET_LIGHT) !=
            0) {
            // A glyph that fails to load is left out and adds no advance.
            continue;
        }
        onGlyph(penX, face->glyph);
        // The advance is rounded to the nearest pixel: 600 in 26.6 units (9.375 px) gives 632 >> 6
        // = 9.
        penX += static_cast<int>((face->glyph->advance.x + 32) >> 6);
    }
    return penX;
}

FT_Face SizedFace(const FontRequest& font) {
    FT_Face face = FaceCache::Instance().Face(font);
    if (face &&
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::max(1, font.pixelHeight))) != 0) {
        // The face stays cached; only this call fails.
        return nullptr;
    }
    return face;
}

} // namespace

// 96 pixels per inch against 72 points per inch: 12 points gives 16 pixels.
int PointsToPixels(int points) { return static_cast<int>(std::lround(points * 96.0 / 72.0)); }

TextSize MeasureText(const FontRequest& font, std::string_view text) {
    std::lock_guard<std::mutex> guard(FaceCache::Instance().Lock());
    FT_Face face = SizedFace(font);
    if (!face) {
        return {};
    }
    const LineMetrics line = Metrics(face);
    const int width = Layout(face, text, false, [](int, FT_GlyphSlot) {});
    // The height is the line's ascent plus descent whatever glyphs the text holds; empty text
    // gives width 0.
    return {width, line.ascent + line.descent};
}

bool RenderText(const FontRequest& font, std::string_view text, TextCoverage& coverage) {
    std::lock_guard<std::mutex> guard(FaceCache::Instance().Lock());
    FT_Face face = SizedFace(font);
    if (!face) {
        return false;
    }
    const LineMetrics line = Metrics(face);
    // A first pass without rendering gives the width from the advances alone.
    const int width = Layout(face, text, false, [](int, FT_GlyphSlot) {});
    coverage.width = width;
    coverage.height = line.ascent + line.descent;
    // Row-major, one byte per pixel, starting fully transparent.
    coverage.alpha.assign(static_cast<std::size_t>(coverage.width) * coverage.height, 0);
    Layout(face, text, true, [&](int penX, FT_GlyphSlot glyph) {
        const FT_Bitmap& bitmap = glyph->bitmap;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            // The baseline lies at row `ascent`, and bitmap_top is the glyph's top above it: an
            // ascent of 16 and a bitmap_top of 12 put the glyph's first row at y = 4.
            const int y = line.ascent - glyph->bitmap_top + static_cast<int>(row);
            // Ink outside the cell, such as tall accents or overhangs past the last advance, is
            // clipped.
            if (y < 0 || y >= coverage.height) {
                continue;
            }
            for (unsigned column = 0; column < bitmap.width; ++column) {
                const int x = penX + glyph->bitmap_left + static_cast<int>(column);
                if (x < 0 || x >= coverage.width) {
                    continue;
                }
                std::uint8_t& cell =
                    coverage.alpha[static_cast<std::size_t>(y) * coverage.width + x];
                // The larger coverage wins rather than the sum, so overlapping glyphs never exceed
                // 255.
                cell = std::max(cell, bitmap.buffer[row * bitmap.pitch + column]);
            }
        }
    });
    if (font.underline && coverage.width > 0) {
        // Thickness in font units, scaled by y_scale to 26.6 and divided by 64 for pixels, at
        // least 1.
        const int thickness = std::max(
            1, static_cast<int>(std::lround(
                   FT_MulFix(face->underline_thickness, face->size->metrics.y_scale) / 64.0)));
        // underline_position is negative below the baseline, so subtracting it moves the line down
        // from row `ascent`.
        const int position =
            line.ascent -
            static_cast<int>(std::lround(
                FT_MulFix(face->underline_position, face->size->metrics.y_scale) / 64.0));
        // Rows beyond the map are skipped; each drawn row is painted fully opaque across the whole
        // width.
        for (int y = position; y < position + thickness && y < coverage.height; ++y) {
            if (y >= 0) {
                std::fill_n(coverage.alpha.begin() +
                                static_cast<std::ptrdiff_t>(y) * coverage.width,
                            coverage.width, 255);
            }
        }
    }
    return true;
}

} // namespace pelloria
