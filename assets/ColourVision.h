#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace pelloria::assets {

// Linear-light RGB, each channel 0..1.
struct LinearRgb {
    double r = 0, g = 0, b = 0;
};

// CIELAB with the D65 white.
struct Lab {
    double l = 0, a = 0, b = 0;
};

// How a colour is seen: with full colour vision, with one kind of cone
// missing (at full severity), or as lightness alone.
enum class Vision { kNormal, kProtanopia, kDeuteranopia, kTritanopia, kGreyscale };
inline constexpr std::array<Vision, 5> kVisions = {Vision::kNormal, Vision::kProtanopia,
                                                   Vision::kDeuteranopia, Vision::kTritanopia,
                                                   Vision::kGreyscale};
std::string_view VisionName(Vision vision);

double SrgbToLinear(std::uint8_t channel);
// The colour as someone with `vision` sees it, still in linear light; the
// greyscale view keeps the colour (its lightness is taken in SeenLab).
LinearRgb Simulate(const LinearRgb& colour, Vision vision);
Lab ToLab(const LinearRgb& colour);
// The simulated colour in CIELAB; greyscale keeps L* alone.
Lab SeenLab(const LinearRgb& colour, Vision vision);

// The CIEDE2000 colour difference: about 10 or more reads as different at a
// glance, 2 or less is barely visible.
double Ciede2000(const Lab& first, const Lab& second);

} // namespace pelloria::assets
