// Painting with coverage: the target's mask holds 255 - opacity, as the
// keyed drawer reads it when the picture is drawn into a window.

#include "screens/MarkupPainter.h"

#include "engine/TextStyleScope.h"

#include <memory>

namespace pelloria {

namespace {

int Channel(int colour, int shift) { return (colour >> shift) & 0xFF; }

// Renders the text white on black in the style's font: the red channel of
// the result is the glyphs' coverage.
std::unique_ptr<OBitmap> Coverage(const TextStyle& style, std::string_view text) {
    TextStyleScope scope(style);
    scope.Style().textColour = 0xFFFFFF;
    scope.Style().backgroundColour = 0x000000;
    std::unique_ptr<OBitmap> coverage;
    int width = 0, height = 0;
    if (OBitmap().TextExtent(text, width, height) && width > 0) {
        coverage = std::make_unique<OBitmap>(width, height, nullptr, 0x000000);
        coverage->DrawText(text, 0, 0);
    }
    return coverage;
}

} // namespace

MarkupPainter::MarkupPainter(OBitmap& target, int keyColour)
    : target_(target), keyColour_(keyColour) {
    if (!target_.Mask()) {
        target_.CreateMask();
    }
}

void MarkupPainter::Clear() {
    target_.fillColour = keyColour_;
    target_.Fill();
    std::uint8_t* mask = target_.Mask();
    std::fill_n(mask, static_cast<std::size_t>(target_.Width()) * target_.Height(), 255);
}

void MarkupPainter::Text(const TextStyle& style, std::string_view text, int x, int y) {
    const auto coverage = Coverage(style, text);
    if (!coverage) {
        return;
    }
    for (int row = 0; row < coverage->Height(); ++row) {
        for (int column = 0; column < coverage->Width(); ++column) {
            if (style.backgroundColour != keyColour_) {
                Over(x + column, y + row, style.backgroundColour, 255, true);
            }
            Over(x + column, y + row, style.textColour, coverage->PixelAt(column, row) >> 16, true);
        }
    }
}

void MarkupPainter::Picture(const OBitmap& picture, int x, int y) {
    const std::uint8_t* mask = picture.Mask();
    for (int row = 0; row < picture.Height(); ++row) {
        for (int column = 0; column < picture.Width(); ++column) {
            const int colour = picture.PixelAt(column, row);
            int opacity = 255;
            if (mask) {
                opacity = 255 - mask[static_cast<std::size_t>(row) * picture.Width() + column];
            } else if (colour == picture.colourKey) {
                opacity = 0;
            }
            Over(x + column, y + row, colour, opacity, false);
        }
    }
}

void MarkupPainter::Over(int x, int y, int colour, int coverage, bool keyCuts) {
    if (coverage <= 0 || x < 0 || y < 0 || x >= target_.Width() || y >= target_.Height()) {
        return;
    }
    std::uint8_t& mask = target_.Mask()[static_cast<std::size_t>(y) * target_.Width() + x];
    const int below = 255 - mask;
    if (keyCuts && colour == keyColour_) {
        mask = static_cast<std::uint8_t>(255 - below * (255 - coverage) / 255);
        return;
    }
    // Porter and Duff's "over", with the picture's opacity as alpha.
    const int kept = below * (255 - coverage) / 255;
    const int opacity = coverage + kept;
    const int old = target_.PixelAt(x, y);
    int mixed = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int channel =
            (Channel(colour, shift) * coverage + Channel(old, shift) * kept + opacity / 2) /
            opacity;
        mixed |= channel << shift;
    }
    target_.SetPixel(x, y, mixed);
    mask = static_cast<std::uint8_t>(255 - opacity);
}

} // namespace pelloria
