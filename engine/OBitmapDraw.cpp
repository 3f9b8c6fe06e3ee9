// The two picture drawers: keyed (copy, blend, silhouette, mask) and
// sub-pixel (bilinear, masked sources only). Both clip to both pictures and
// walk raw rows with integer blending.

#include "engine/OBitmap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace pelloria {

namespace {

// The part of the source to draw and where it lands, after clipping.
struct Span {
    int sourceX = 0;
    int sourceY = 0;
    int destX = 0;
    int destY = 0;
    int width = 0;
    int height = 0;
};

// In 64 bits: a position near the ends of the int range must clip away,
// not overflow.
bool Clip(const OBitmap& dest, const OBitmap& source, int x, int y, const PixelRect* rect,
          Span& span) {
    // The rectangle is clipped to the source first; a negative destination then moves the source
    // start by the same amount. Example: a 50-wide source at x -20 gives left 20, width 30 and
    // destination x 0.
    std::int64_t left = rect ? std::max(rect->left, 0) : 0;
    std::int64_t top = rect ? std::max(rect->top, 0) : 0;
    const std::int64_t right = rect ? std::min(rect->right, source.Width()) : source.Width();
    const std::int64_t bottom = rect ? std::min(rect->bottom, source.Height()) : source.Height();
    std::int64_t width = right - left;
    std::int64_t height = bottom - top;
    std::int64_t destX = x;
    std::int64_t destY = y;
    if (destX < 0) {
        left -= destX, width += destX, destX = 0;
    }
    if (destY < 0) {
        top -= destY, height += destY, destY = 0;
    }
    // Example: the same source at x 80 in a 100-wide picture keeps only min(50, 20) = 20 columns.
    width = std::min(width, dest.Width() - destX);
    height = std::min(height, dest.Height() - destY);
    if (width <= 0 || height <= 0) {
        return false;
    }
    // Everything is now within the two pictures, so within int.
    span = {static_cast<int>(left),  static_cast<int>(top),   static_cast<int>(destX),
            static_cast<int>(destY), static_cast<int>(width), static_cast<int>(height)};
    return true;
}

// A key below 0, -1 for none, never matches, so every pixel is drawn.
bool IsKey(const std::uint8_t* pixel, int key) {
    return key >= 0 && pixel[0] == (key & 0xFF) && pixel[1] == ((key >> 8) & 0xFF) &&
           pixel[2] == ((key >> 16) & 0xFF);
}

// result = source + (destination - source) x m / 256
void Blend(std::uint8_t* out, const std::uint8_t* in, int m) {
    // Example: source 200, destination 100, m 128 gives 200 + (-100 x 128 >> 8) = 150.
    for (int channel = 0; channel < 3; ++channel) {
        out[channel] =
            static_cast<std::uint8_t>(in[channel] + (((out[channel] - in[channel]) * m) >> 8));
    }
}

// Mask value m: 0 copies, 1..254 blends, 255 or more keeps the destination.
void PutMasked(std::uint8_t* out, const std::uint8_t* in, int m) {
    // m is mask plus offset, so a negative offset can push a partly transparent pixel down to a
    // plain copy.
    if (m <= 0) {
        out[0] = in[0], out[1] = in[1], out[2] = in[2];
    } else if (m < 255) {
        Blend(out, in, m);
    }
}

} // namespace

// The way is chosen once per call: a mask with its offset per pixel, else a straight row copy when
// there is neither key nor offset, else key-skipping runs when there is no offset, else per-pixel
// blending by the offset or, from 256 up, the silhouette fill.
void OBitmap::DrawKeyed(const OBitmap* source, int x, int y, const PixelRect* rect) {
    Span span;
    if (!source || !source->HasPixels() || !HasPixels() ||
        !Clip(*this, *source, x, y, rect, span)) {
        return;
    }
    const std::uint8_t* mask = source->Mask();
    const int offset = source->transparencyOffset;
    if (mask && offset >= 255) {
        return; // wholly transparent: a sign that fades out, say
    }
    const int key = source->colourKey;
    const std::uint8_t fill[3] = {static_cast<std::uint8_t>(fillColour),
                                  static_cast<std::uint8_t>(fillColour >> 8),
                                  static_cast<std::uint8_t>(fillColour >> 16)};
    for (int row = 0; row < span.height; ++row) {
        const std::uint8_t* in = source->RowAt(span.sourceY + row) + span.sourceX * 3;
        std::uint8_t* out = RowAt(span.destY + row) + span.destX * 3;
        if (mask) {
            // Mask rows are the source's width long, as CreateMask lays them out, whatever the
            // sheet's stride.
            const std::uint8_t* m = mask +
                                    static_cast<std::size_t>(span.sourceY + row) * source->Width() +
                                    span.sourceX;
            for (int i = 0; i < span.width;) {
                // Runs of opaque pixels are copied whole, transparent ones skipped.
                if (m[i] + offset <= 0) {
                    int run = i + 1;
                    while (run < span.width && m[run] + offset <= 0) {
                        ++run;
                    }
                    std::memcpy(out + i * 3, in + i * 3, static_cast<std::size_t>(run - i) * 3);
                    i = run;
                } else {
                    PutMasked(out + i * 3, in + i * 3, m[i] + offset);
                    ++i;
                }
            }
            continue;
        }
        if (offset == 0 && key < 0) {
            std::memcpy(out, in, static_cast<std::size_t>(span.width) * 3);
            continue;
        }
        if (offset == 0) {
            // The runs between key pixels are copied whole.
            for (int i = 0; i < span.width;) {
                if (IsKey(in + i * 3, key)) {
                    ++i;
                    continue;
                }
                int run = i + 1;
                while (run < span.width && !IsKey(in + run * 3, key)) {
                    ++run;
                }
                std::memcpy(out + i * 3, in + i * 3, static_cast<std::size_t>(run - i) * 3);
                i = run;
            }
            continue;
        }
        // Here the offset is nonzero: below 256 it blends every non-key pixel by the offset, from
        // 256 it paints this picture's fill colour in its shape.
        for (int i = 0; i < span.width; ++i, in += 3, out += 3) {
            if (IsKey(in, key)) {
                continue;
            }
            if (offset < 256) {
                Blend(out, in, offset);
            } else {
                out[0] = fill[0], out[1] = fill[1], out[2] = fill[2]; // silhouette
            }
        }
    }
}

void OBitmap::DrawSilhouette(const OBitmap* source, int x, int y, const PixelRect* rect) {
    Span span;
    if (!source || !source->HasPixels() || !HasPixels() ||
        !Clip(*this, *source, x, y, rect, span)) {
        return;
    }
    // The source's transparency offset plays no part: with a mask, anything below 255 counts as
    // opaque and is painted solid; without one, every non-key pixel.
    const std::uint8_t* mask = source->Mask();
    for (int row = 0; row < span.height; ++row) {
        const std::uint8_t* in = source->RowAt(span.sourceY + row) + span.sourceX * 3;
        std::uint8_t* out = RowAt(span.destY + row) + span.destX * 3;
        const std::size_t maskRow = static_cast<std::size_t>(span.sourceY + row) * source->Width();
        for (int i = 0; i < span.width; ++i, in += 3, out += 3) {
            const bool opaque =
                mask ? mask[maskRow + span.sourceX + i] < 255 : !IsKey(in, source->colourKey);
            if (opaque) {
                out[0] = static_cast<std::uint8_t>(fillColour);
                out[1] = static_cast<std::uint8_t>(fillColour >> 8);
                out[2] = static_cast<std::uint8_t>(fillColour >> 16);
            }
        }
    }
}

void OBitmap::CopyFrom(const OBitmap& source, int x, int y, const PixelRect* rect) {
    Span span;
    if (!source.HasPixels() || !HasPixels() || !Clip(*this, source, x, y, rect, span)) {
        return;
    }
    // Each row is one copy of the clipped width; key pixels and mask are ignored.
    for (int row = 0; row < span.height; ++row) {
        std::memcpy(RowAt(span.destY + row) + span.destX * 3,
                    source.RowAt(span.sourceY + row) + span.sourceX * 3,
                    static_cast<std::size_t>(span.width) * 3);
    }
}

void OBitmap::DrawSubPixel(const OBitmap* source, double x, double y, const PixelRect* rect) {
    // Far beyond any picture (or not a number): nothing to draw, and the
    // position must not reach an int conversion.
    constexpr double kFarAway = 1 << 30;
    const int offset = source ? source->transparencyOffset : 0;
    // Only masked sources are drawn; the mask supplies the transparency of the blended edge
    // pixels.
    if (!source || !source->HasPixels() || !source->Mask() || !HasPixels() ||
        !(std::abs(x) < kFarAway && std::abs(y) < kFarAway) || offset >= 255) {
        return;
    }
    // The integer position rounds towards minus infinity (one less for negatives).
    const int ix = x < 0 ? static_cast<int>(x - 1) : static_cast<int>(x);
    const int iy = y < 0 ? static_cast<int>(y - 1) : static_cast<int>(y);
    const double fx = x - ix;
    const double fy = y - iy;
    // Example: fx 0.25 and fy 0 give weights 192 and 64 for the left and right neighbours and 0
    // below; the four add up to about 256.
    const int w00 = static_cast<int>((1 - fy) * (1 - fx) * 256 + 0.5);
    const int w10 = static_cast<int>((1 - fy) * fx * 256 + 0.5);
    const int w01 = static_cast<int>((1 - fx) * fy * 256 + 0.5);
    const int w11 = static_cast<int>(fx * fy * 256 + 0.5);
    Span span;
    if (!Clip(*this, *source, ix, iy, rect, span)) {
        return;
    }
    const int sourceWidth = source->Width();
    const int sourceHeight = source->Height();
    const std::uint8_t* mask = source->Mask();
    // Beyond the right and bottom edges the picture reads as transparent.
    auto maskAt = [&](int sx, int sy) -> int {
        // Only the upper bounds need checking, since Clip never starts a span below zero.
        return sx < sourceWidth && sy < sourceHeight
                   ? mask[static_cast<std::size_t>(sy) * sourceWidth + sx]
                   : 255;
    };
    auto pixelAt = [&](int sx, int sy) {
        // The right and bottom neighbours are clamped to the last column and row, so the colour
        // read stays inside the picture while maskAt gives those neighbours 255.
        return source->RowAt(std::min(sy, sourceHeight - 1)) + std::min(sx, sourceWidth - 1) * 3;
    };
    for (int row = 0; row < span.height; ++row) {
        const int sy = span.sourceY + row;
        std::uint8_t* out = RowAt(span.destY + row) + span.destX * 3;
        for (int i = 0; i < span.width; ++i, out += 3) {
            const int sx = span.sourceX + i;
            const std::uint8_t* p00 = pixelAt(sx, sy);
            const std::uint8_t* p10 = pixelAt(sx + 1, sy);
            const std::uint8_t* p01 = pixelAt(sx, sy + 1);
            const std::uint8_t* p11 = pixelAt(sx + 1, sy + 1);
            // Example: weights 128, 128, 0, 0 over mask values 0 and 255 give m = (255 x 128) >> 8
            // = 127, about half transparent.
            const int m = (maskAt(sx, sy) * w00 + maskAt(sx + 1, sy) * w10 +
                           maskAt(sx, sy + 1) * w01 + maskAt(sx + 1, sy + 1) * w11) >>
                          8;
            if (m + offset >= 255) {
                continue; // nothing of the picture shows here
            }
            std::uint8_t in[3];
            for (int c = 0; c < 3; ++c) {
                // Rounded weights can add up to a little over 256.
                in[c] = static_cast<std::uint8_t>(std::min(
                    255, (p00[c] * w00 + p10[c] * w10 + p01[c] * w01 + p11[c] * w11) >> 8));
            }
            // The colour and the mask are both interpolated, so an edge fades against the
            // destination.
            PutMasked(out, in, m + offset);
        }
    }
}

} // namespace pelloria
