/*
 * Turns 8-bit sRGB channels into linear light, simulates how each Vision sees a colour, converts
 * it to CIELAB relative to D65 and measures CIEDE2000 differences. Simulate multiplies by a 3x3
 * matrix for each missing cone type and leaves normal and greyscale colours untouched. SeenLab
 * then drops a* and b* for greyscale, so greyscale differences come from lightness alone.
 */
#include "assets/ColourVision.h"

#include <algorithm>
#include <cmath>

namespace pelloria::assets {

namespace {

constexpr double kPi = 3.14159265358979323846;

using Matrix = std::array<std::array<double, 3>, 3>;

// Machado, Oliveira and Fernandes (2009), severity 1, on linear RGB.
constexpr Matrix kProtanopia = {{{0.152286, 1.052583, -0.204868},
                                 {0.114503, 0.786281, 0.099216},
                                 {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix kDeuteranopia = {{{0.367322, 0.860646, -0.227968},
                                   {0.280085, 0.672501, 0.047413},
                                   {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kTritanopia = {{{1.255528, -0.076749, -0.178779},
                                 {-0.078411, 0.930809, 0.147602},
                                 {0.004733, 0.691367, 0.303900}}};

// Each output channel is clamped to 0..1 because the matrices can leave the gamut. For example,
// pure red through the tritanopia matrix gives 1.2555 in its first row before clamping.
LinearRgb Apply(const Matrix& m, const LinearRgb& c) {
    auto row = [&](int i) {
        return std::clamp(m[i][0] * c.r + m[i][1] * c.g + m[i][2] * c.b, 0.0, 1.0);
    };
    return {row(0), row(1), row(2)};
}

double LabCurve(double t) {
    constexpr double kDelta = 6.0 / 29.0;
    // Below (6/29)^3, about 0.00886, the cube root gives way to a straight line that keeps a
    // finite slope near black. At the joint both branches give 6/29.
    return t > kDelta * kDelta * kDelta ? std::cbrt(t) : t / (3 * kDelta * kDelta) + 4.0 / 29.0;
}

double Degrees(double radians) { return radians * 180.0 / kPi; }
double Radians(double degrees) { return degrees * kPi / 180.0; }

// The hue angle in degrees, 0..360.
double Hue(double b, double a) {
    // atan2(0, 0) is answered explicitly with 0, so a grey gets hue 0.
    if (a == 0 && b == 0) {
        return 0;
    }
    const double h = Degrees(std::atan2(b, a));
    return h < 0 ? h + 360 : h;
}

double Seventh(double x) { return std::pow(x, 7); }

} // namespace

std::string_view VisionName(Vision vision) {
    switch (vision) {
    case Vision::kNormal: return "normal";
    case Vision::kProtanopia: return "protanopia";
    case Vision::kDeuteranopia: return "deuteranopia";
    case Vision::kTritanopia: return "tritanopia";
    case Vision::kGreyscale: return "greyscale";
    }
    return "?";
}

double SrgbToLinear(std::uint8_t channel) {
    const double c = channel / 255.0;
    // 0 maps to 0 and 255 to 1. Below 0.04045 the curve is linear, so 10 gives 0.0392 / 12.92,
    // about 0.00304.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

LinearRgb Simulate(const LinearRgb& colour, Vision vision) {
    switch (vision) {
    case Vision::kProtanopia: return Apply(kProtanopia, colour);
    case Vision::kDeuteranopia: return Apply(kDeuteranopia, colour);
    case Vision::kTritanopia: return Apply(kTritanopia, colour);
    case Vision::kNormal:
    case Vision::kGreyscale: break;
    }
    return colour;
}

Lab ToLab(const LinearRgb& c) {
    // sRGB primaries to XYZ, then relative to the D65 white.
    const double x = (0.4124564 * c.r + 0.3575761 * c.g + 0.1804375 * c.b) / 0.95047;
    const double y = 0.2126729 * c.r + 0.7151522 * c.g + 0.0721750 * c.b;
    const double z = (0.0193339 * c.r + 0.1191920 * c.g + 0.9503041 * c.b) / 1.08883;
    const double fx = LabCurve(x), fy = LabCurve(y), fz = LabCurve(z);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

Lab SeenLab(const LinearRgb& colour, Vision vision) {
    Lab lab = ToLab(Simulate(colour, vision));
    // Greyscale passes through Simulate unchanged, so its chroma is removed only here.
    if (vision == Vision::kGreyscale) {
        lab.a = lab.b = 0;
    }
    return lab;
}

// Sharma, Wu and Dalal (2005), with kL = kC = kH = 1.
double Ciede2000(const Lab& p, const Lab& q) {
    // g boosts a* for weakly coloured pairs. A mean chroma of 25 gives g = 0.5 * (1 - sqrt(0.5)),
    // about 0.146, and large chroma drives g toward 0.
    const double meanChroma = (std::hypot(p.a, p.b) + std::hypot(q.a, q.b)) / 2;
    const double g =
        0.5 * (1 - std::sqrt(Seventh(meanChroma) / (Seventh(meanChroma) + Seventh(25))));
    const double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
    const double c1 = std::hypot(a1, p.b), c2 = std::hypot(a2, q.b);
    const double h1 = Hue(p.b, a1), h2 = Hue(q.b, a2);

    const double deltaL = q.l - p.l;
    const double deltaC = c2 - c1;
    double deltaHue = 0;
    // When either chroma is zero the hue is undefined and its difference stays 0. Otherwise
    // wrapping keeps the shorter arc: h1 = 350, h2 = 10 gives -340, then 20.
    if (c1 * c2 != 0) {
        deltaHue = h2 - h1;
        if (deltaHue > 180) {
            deltaHue -= 360;
        } else if (deltaHue < -180) {
            deltaHue += 360;
        }
    }
    const double deltaH = 2 * std::sqrt(c1 * c2) * std::sin(Radians(deltaHue / 2));

    const double meanL = (p.l + q.l) / 2;
    const double meanC = (c1 + c2) / 2;
    // With either chroma zero the mean hue stays the plain sum. Otherwise hues more than 180 apart
    // are averaged across 0: 350 and 10 sum to 360, which is not under 360, so the mean is 0.
    double meanHue = h1 + h2;
    if (c1 * c2 != 0) {
        if (std::abs(h1 - h2) <= 180) {
            meanHue = (h1 + h2) / 2;
        } else {
            meanHue = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
        }
    }
    const double t =
        1 - 0.17 * std::cos(Radians(meanHue - 30)) + 0.24 * std::cos(Radians(2 * meanHue)) +
        0.32 * std::cos(Radians(3 * meanHue + 6)) - 0.20 * std::cos(Radians(4 * meanHue - 63));
    // The rotation peaks at 30 degrees for a mean hue of 275 and fades within a few tens of
    // degrees. rt couples the chroma and hue differences there.
    const double rotation = 30 * std::exp(-std::pow((meanHue - 275) / 25, 2));
    const double rc = 2 * std::sqrt(Seventh(meanC) / (Seventh(meanC) + Seventh(25)));
    const double lightOffset = (meanL - 50) * (meanL - 50);
    const double sl = 1 + 0.015 * lightOffset / std::sqrt(20 + lightOffset);
    const double sc = 1 + 0.045 * meanC;
    const double sh = 1 + 0.015 * meanC * t;
    const double rt = -std::sin(Radians(2 * rotation)) * rc;

    const double l = deltaL / sl, c = deltaC / sc, h = deltaH / sh;
    // The rt * c * h term sits under the root with its sign, so it can pull the result below the
    // plain Euclidean distance of l, c and h.
    return std::sqrt(l * l + c * c + h * h + rt * c * h);
}

} // namespace pelloria::assets
