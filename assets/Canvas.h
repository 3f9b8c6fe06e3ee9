#pragma once

#include "engine/ClpFile.h"

#include <cairo.h>

namespace pelloria::assets {

// A cairo drawing surface that becomes a sprite image: colour from the
// premultiplied pixels, mask = 255 - alpha.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* operator*() const { return cr_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // The picture with its mask (when `masked`), or flattened onto `matte`.
    ClpImage ToImage(bool masked, int matte = 0x000000) const;
    RgbImage ToRgb(int matte = 0x000000) const;

private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// Paths shared by the drawings.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void CirclePath(cairo_t* cr, double cx, double cy, double r);

// Sets a radial shading as the source: `light` at the highlight (hx, hy,
// radius `inner`), `base` at `middle`, `dark` at the rim (cx, cy, `outer`).
void SetShading(cairo_t* cr, double hx, double hy, double inner, double cx, double cy, double outer,
                int light, double middle, int base, int dark);

// Frees cairo's and fontconfig's caches (leak checks see them otherwise).
void ReleaseDrawingCaches();

// 0xRRGGBB into cairo's 0..1 channels.
void SetColour(cairo_t* cr, int colour, double alpha = 1.0);
void AddStop(cairo_pattern_t* pattern, double offset, int colour, double alpha = 1.0);
// Mixes two colours: 0 gives a, 1 gives b.
int Mix(int a, int b, double t);

} // namespace pelloria::assets
