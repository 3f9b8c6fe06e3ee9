/*
 * Wraps a cairo ARGB32 image surface and its context for drawing the assets, and turns the result
 * into the engine's image types. ToImage either undoes cairo's premultiplied alpha and keeps the
 * alpha as a mask, or composites each pixel over a matte colour. The free helpers build paths and
 * set colours and gradient stops from 0xRRGGBB ints.
 */
#include "assets/Canvas.h"

#include <algorithm>
#include <cmath>
#include <fontconfig/fontconfig.h>

namespace pelloria::assets {

Canvas::Canvas(int width, int height)
    : width_(width), height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_BEST);
}

Canvas::~Canvas() {
    // The context is destroyed before the surface it draws on.
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

ClpImage Canvas::ToImage(bool masked, int matte) const {
    // Flushing makes pending drawing visible in the raw data read below.
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    ClpImage image;
    image.recordWidth = image.pixels.width = width_;
    image.recordHeight = image.pixels.height = height_;
    image.pixels.pixels.reserve(static_cast<std::size_t>(width_) * height_ * 3);
    if (masked) {
        image.mask.reserve(static_cast<std::size_t>(width_) * height_);
    }
    for (int y = 0; y < height_; ++y) {
        // Rows are `stride` bytes apart, which may be more than width × 4.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < width_; ++x) {
            const std::uint32_t argb = row[x];
            // Each pixel is a native 32-bit word with alpha in the top byte and blue in the
            // lowest, so channels are stored blue, green, red.
            const int alpha = static_cast<int>(argb >> 24);
            for (int shift : {0, 8, 16}) { // blue, green, red
                const int premultiplied = static_cast<int>((argb >> shift) & 0xFF);
                const int matteChannel = (matte >> shift) & 0xFF;
                int value;
                if (masked) {
                    // Undoes premultiplication with rounding: 64 at alpha 128 gives (16320 + 64) /
                    // 128 = 128; fully transparent pixels become black.
                    value =
                        alpha == 0 ? 0 : std::min(255, (premultiplied * 255 + alpha / 2) / alpha);
                } else {
                    // Composites over the matte: at alpha 0 the result is the matte's channel, at
                    // 255 the pixel itself.
                    value = premultiplied + (matteChannel * (255 - alpha) + 127) / 255;
                }
                image.pixels.pixels.push_back(static_cast<std::uint8_t>(std::min(255, value)));
            }
            if (masked) {
                // The mask is inverted alpha: 0 is opaque, 255 fully transparent.
                image.mask.push_back(static_cast<std::uint8_t>(255 - alpha));
            }
        }
    }
    return image;
}

RgbImage Canvas::ToRgb(int matte) const { return ToImage(false, matte).pixels; }

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    constexpr double kHalfPi = 1.57079632679489661923;
    cairo_new_path(cr);
    // Four quarter arcs from the top-right corner round, each call joined to the last by a
    // straight side, so r above half of w or h makes the sides cross.
    cairo_arc(cr, x + w - r, y + r, r, -kHalfPi, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kHalfPi);
    cairo_arc(cr, x + r, y + h - r, r, kHalfPi, 2 * kHalfPi);
    cairo_arc(cr, x + r, y + r, r, 2 * kHalfPi, 3 * kHalfPi);
    cairo_close_path(cr);
}

void CirclePath(cairo_t* cr, double cx, double cy, double r) {
    // A new path first, so the arc does not start with a line from an earlier current point.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 4 * 1.57079632679489661923);
}

void SetShading(cairo_t* cr, double hx, double hy, double inner, double cx, double cy, double outer,
                int light, double middle, int base, int dark) {
    cairo_pattern_t* shading = cairo_pattern_create_radial(hx, hy, inner, cx, cy, outer);
    AddStop(shading, 0.0, light);
    AddStop(shading, middle, base);
    AddStop(shading, 1.0, dark);
    cairo_set_source(cr, shading);
    cairo_pattern_destroy(shading); // the context keeps it while it is the source
}

void ReleaseDrawingCaches() {
    // Frees cairo's and fontconfig's global caches; call it only once no cairo object, a Canvas
    // included, is alive.
    cairo_debug_reset_static_data();
    FcFini();
}

void SetColour(cairo_t* cr, int colour, double alpha) {
    cairo_set_source_rgba(cr, ((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                          (colour & 0xFF) / 255.0, alpha);
}

void AddStop(cairo_pattern_t* pattern, double offset, int colour, double alpha) {
    cairo_pattern_add_color_stop_rgba(pattern, offset, ((colour >> 16) & 0xFF) / 255.0,
                                      ((colour >> 8) & 0xFF) / 255.0, (colour & 0xFF) / 255.0,
                                      alpha);
}

int Mix(int a, int b, double t) {
    int result = 0;
    // Each channel is mixed linearly and rounded to nearest: 0xA0 towards 0xFF by 0.3 gives 160 +
    // 95 × 0.3 = 188.5, rounded to 189.
    for (int shift : {0, 8, 16}) {
        const double ca = (a >> shift) & 0xFF;
        const double cb = (b >> shift) & 0xFF;
        result |= static_cast<int>(std::lround(ca + (cb - ca) * t)) << shift;
    }
    return result;
}

} // namespace pelloria::assets
