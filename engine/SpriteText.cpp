/*
 * Maps characters to pictures in a sprite font, lays a SpriteText out from copies of those
 * pictures, and renders system text into an antialiased picture. The constructor, SetText and
 * SetCells all go through Rebuild. Rebuild drops the old letter copies, places new ones along one
 * line, makes a see-through blank of the line's size, reports the line height to the drawn-text
 * watcher, and rebuilds the layers with the blank first. TextPicture draws white on black under a
 * temporary shared style, then turns each pixel's brightness into the mask and repaints every
 * pixel in the text colour.
 */
#include "engine/SpriteText.h"

#include "engine/TextWatch.h"

#include "engine/TextStyleScope.h"
#include "packnames/AssetNames.h"
#include "platform/Utf8.h"

#include <algorithm>

namespace pelloria {

namespace {

constexpr int kFirstLetter = 10;
constexpr int kDash = 36;
constexpr int kQuestion = 37;
constexpr int kBlankKey = 0xFF00FF;

} // namespace

// The extra strings are searched before the ASCII ranges. The extra capitals and extra small
// letters both count from kFontFirstExtra, so a small letter shares its capital's picture, just as
// 'b' and 'B' both give 10 + 1 = 11.
int SpriteFontPicture(char32_t c) {
    namespace names = assetnames;
    // Decoded once, on the first call, and kept for every later lookup.
    static const std::u32string capitals = DecodeUtf8(names::kFontExtraCapitals);
    static const std::u32string small = DecodeUtf8(names::kFontExtraSmall);
    static const std::u32string signs = DecodeUtf8(names::kFontSigns);
    if (const auto at = capitals.find(c); at != std::u32string::npos) {
        return names::kFontFirstExtra + static_cast<int>(at);
    }
    if (const auto at = small.find(c); at != std::u32string::npos) {
        return names::kFontFirstExtra + static_cast<int>(at);
    }
    if (const auto at = signs.find(c); at != std::u32string::npos) {
        // Signs are numbered after all the extra capitals: kFontFirstExtra + number of capitals +
        // position among the signs.
        return names::kFontFirstExtra + static_cast<int>(capitals.size() + at);
    }
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'Z') {
        return kFirstLetter + (c - 'A');
    }
    if (c >= 'a' && c <= 'z') {
        return kFirstLetter + (c - 'a');
    }
    if (c == '-') {
        return kDash;
    }
    if (c == '?') {
        return kQuestion;
    }
    return -1;
}

SpriteText::SpriteText(const OClip* font) : font_(font) {
    // The frame is added before Rebuild, so the clip has a frame from the start; its colour key is
    // the same one the line's blank gets.
    AddFrame(std::make_unique<OBitmap>(1, 1, nullptr, kBlankKey)); // counts as a sprite
    Rebuild("", 0, 0);
}

void SpriteText::SetText(std::string_view text) { Rebuild(text, 0, 0); }

void SpriteText::SetCells(std::string_view text, int cellWidth, int questionShift) {
    Rebuild(text, cellWidth, questionShift);
}

void SpriteText::Animate(int elapsedMs) {
    if (lifetime > 0) {
        lifetime = std::max(0, lifetime - elapsedMs);
    }
}

const OBitmap* SpriteText::Letter(char32_t c) const {
    const int picture = SpriteFontPicture(c);
    // Also rejects pictures beyond the font's frame count. A character the font has no picture for
    // then advances the line like a blank.
    if (!font_ || picture < 0 || picture >= static_cast<int>(font_->Frames().size())) {
        return nullptr;
    }
    return font_->Frames()[static_cast<std::size_t>(picture)].get();
}

void SpriteText::Rebuild(std::string_view text, int cellWidth, int questionShift) {
    text_ = text;
    letters_.clear();
    // A proportional line advances a blank by the width of "-".
    const OBitmap* dash = Letter('-');
    // Falls back to 8 pixels when the font has no picture for "-".
    const int blankWidth = dash ? dash->Width() : 8;
    int lineWidth = 0, lineHeight = 1;
    for (char32_t c : DecodeUtf8(text_)) {
        const OBitmap* letter = Letter(c);
        int shift = 0;
        // Spaces and characters without a picture add no layer, but they still advance lineWidth
        // below.
        if (letter && c != ' ') {
            auto copy = std::make_unique<OBitmap>(*letter);
            // In cells, a letter stands in the middle of its own: left-aligned,
            // a narrow I left a gap that split names.
            shift = cellWidth > 0 ? (cellWidth - letter->Width()) / 2 : 0;
            shift -= cellWidth > 0 && c == '?' ? questionShift : 0;
            copy->xOffset = lineWidth + shift;
            copy->yOffset = 0;
            lineHeight = std::max(lineHeight, letter->Height());
            letters_.push_back(std::move(copy));
        }
        // In cells every character advances exactly cellWidth. Proportional text advances by the
        // letter's width, or by blankWidth when there is no letter.
        lineWidth += cellWidth > 0 ? cellWidth : (letter ? letter->Width() : blankWidth);
    }
    // Only the letters are drawn: the line is see-through and holds no pixels.
    blank_ = OBitmap::SeeThrough(std::max(1, lineWidth), lineHeight);
    TellDrawnText(text, lineHeight, "sprite font");
    blank_->colourKey = kBlankKey;
    width = blank_->Width();
    height = blank_->Height();
    // The old layers point into letters_, which was cleared at the start, so the layers must all
    // be reassigned here: the blank first, then each letter copy.
    layers.assign(1, blank_.get());
    for (const auto& letter : letters_) {
        layers.push_back(letter.get());
    }
    needsRedraw = true;
}

std::unique_ptr<OBitmap> TextPicture(std::string_view text, const TextStyle& style) {
    TextStyle coverageStyle = style;
    // White on black makes the low byte of each drawn pixel the glyph's coverage.
    coverageStyle.textColour = 0xFFFFFF;
    coverageStyle.backgroundColour = 0x000000;
    std::unique_ptr<OBitmap> picture;
    {
        // The scope restores the previous shared style at the closing brace, so only the measuring
        // and the drawing use coverageStyle.
        TextStyleScope scope(coverageStyle);
        int width = 0, height = 0;
        OBitmap measure(1, 1);
        measure.TextExtent(text, width, height);
        // The 1-pixel minimum keeps empty text a valid picture.
        picture = std::make_unique<OBitmap>(std::max(1, width), std::max(1, height), nullptr, 0);
        picture->Label("drawn texts");
        picture->DrawText(text, 0, 0);
    }
    // The glyphs' coverage becomes the mask; the pixels take the text colour.
    picture->CreateMask();
    std::uint8_t* mask = picture->Mask();
    for (int y = 0; y < picture->Height(); ++y) {
        for (int x = 0; x < picture->Width(); ++x) {
            // Example: a fully covered pixel has coverage 255 and gets mask 0; untouched
            // background has coverage 0 and gets mask 255.
            const int coverage = picture->PixelAt(x, y) & 0xFF;
            mask[static_cast<std::size_t>(y) * picture->Width() + x] =
                static_cast<std::uint8_t>(255 - coverage);
            // Repainting happens after the coverage is read, so the colour is uniform and the
            // letter shapes come only from the mask.
            picture->SetPixel(x, y, style.textColour);
        }
    }
    return picture;
}

} // namespace pelloria
