/*
 * Reads ball sprites into BallLook records and compares every pair of balls under each Vision.
 * ReadBallLook keeps the linear colours of the opaque pixels. When it is given the plain ball at
 * the same size, it also marks as symbol each pixel whose L* differs from the plain ball's by more
 * than kSymbolContrast. CompareBalls averages each ball's simulated colours with SeenColour and
 * measures CIEDE2000 between those means. It also scores symbol overlap with ShapeOverlap.
 * DescribePairs then groups the pairs by vision into one text line per view.
 */
#include "assets/ColourSafety.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace pelloria::assets {

namespace {

// The largest shift tried on each axis by ShapeOverlap, so 7 x 7 = 49 alignments are scored.
constexpr int kShift = 3;
// How much lighter or darker than the plain ball a pixel of the symbol is, in L*.
constexpr double kSymbolContrast = 20;

LinearRgb PixelAt(const ClpImage& image, int x, int y) {
    // Each pixel row holds three bytes per pixel in blue, green, red order, so p[2] is red.
    const std::uint8_t* p = image.pixels.Row(y) + x * 3;
    return {SrgbToLinear(p[2]), SrgbToLinear(p[1]), SrgbToLinear(p[0])};
}

// A mask byte of 0 marks an opaque pixel, and an image with no mask counts as opaque everywhere.
bool Opaque(const ClpImage& image, int x, int y) {
    return image.mask.empty() ||
           image.mask[static_cast<std::size_t>(y) * image.pixels.width + x] == 0;
}

// Counts the symbol pixels of `a` whose counterpart in `b`, offset by (dx, dy), is also symbol.
// Offsets that fall outside `b` count as no match, and only `a`'s size bounds the loop.
int Overlap(const BallLook& a, const BallLook& b, int dx, int dy) {
    int common = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const int bx = x + dx, by = y + dy;
            common += a.symbol[static_cast<std::size_t>(y) * a.width + x] && bx >= 0 && by >= 0 &&
                      bx < b.width && by < b.height &&
                      b.symbol[static_cast<std::size_t>(by) * b.width + bx];
        }
    }
    return common;
}

} // namespace

BallLook ReadBallLook(const ClpImage& look, const ClpImage* plain) {
    BallLook ball;
    ball.width = look.pixels.width;
    ball.height = look.pixels.height;
    // Symbol detection needs a plain picture of exactly the same size. Without one, `symbol` stays
    // empty and ShapeOverlap treats the ball as having no symbol.
    const bool withSymbol =
        plain && plain->pixels.width == ball.width && plain->pixels.height == ball.height;
    if (withSymbol) {
        ball.symbol.assign(static_cast<std::size_t>(ball.width) * ball.height, false);
    }
    for (int y = 0; y < ball.height; ++y) {
        for (int x = 0; x < ball.width; ++x) {
            if (!Opaque(look, x, y)) {
                continue;
            }
            const LinearRgb colour = PixelAt(look, x, y);
            ball.body.push_back(colour);
            // A pixel that is opaque in the look but not in the plain ball is kept in the body yet
            // never marked as symbol.
            if (withSymbol && Opaque(*plain, x, y)) {
                ball.symbol[static_cast<std::size_t>(y) * ball.width + x] =
                    std::abs(ToLab(colour).l - ToLab(PixelAt(*plain, x, y)).l) > kSymbolContrast;
            }
        }
    }
    return ball;
}

Lab SeenColour(const BallLook& ball, Vision vision) {
    LinearRgb sum;
    for (const LinearRgb& pixel : ball.body) {
        const LinearRgb seen = Simulate(pixel, vision);
        sum.r += seen.r, sum.g += seen.g, sum.b += seen.b;
    }
    // Guards the division for a picture with no opaque pixels, whose mean is then black.
    const double count = std::max<std::size_t>(ball.body.size(), 1);
    return SeenLab({sum.r / count, sum.g / count, sum.b / count}, vision);
}

double ShapeOverlap(const BallLook& first, const BallLook& second) {
    if (first.symbol.empty() || second.symbol.empty()) {
        return 1;
    }
    const auto area = [](const BallLook& ball) {
        return static_cast<int>(std::count(ball.symbol.begin(), ball.symbol.end(), true));
    };
    const int areas = area(first) + area(second);
    if (areas == 0) {
        return 1; // two balls without a visible symbol look alike
    }
    double best = 0;
    for (int dy = -kShift; dy <= kShift; ++dy) {
        for (int dx = -kShift; dx <= kShift; ++dx) {
            const int common = Overlap(first, second, dx, dy);
            // The score is intersection over union. With areas 50 and 40 and a best common count
            // of 36, it is 36 / (90 - 36) = 0.67, under kSameShape. The divisor stays positive
            // because common cannot exceed the smaller area.
            best = std::max(best, static_cast<double>(common) / (areas - common));
        }
    }
    return best;
}

std::vector<BallPair> CompareBalls(const std::vector<BallLook>& balls) {
    std::vector<BallPair> pairs;
    // Pairs come out vision by vision, each listing i < j once: four balls give 6 pairs per view,
    // 30 in all.
    for (Vision vision : kVisions) {
        std::vector<Lab> seen;
        for (const BallLook& ball : balls) {
            seen.push_back(SeenColour(ball, vision));
        }
        for (std::size_t i = 0; i < balls.size(); ++i) {
            for (std::size_t j = i + 1; j < balls.size(); ++j) {
                pairs.push_back({static_cast<int>(i), static_cast<int>(j), vision,
                                 Ciede2000(seen[i], seen[j]), ShapeOverlap(balls[i], balls[j])});
            }
        }
    }
    return pairs;
}

std::string DescribePairs(const std::vector<BallPair>& pairs,
                          const std::vector<std::string>& names) {
    const auto name = [&](int i) {
        return i < static_cast<int>(names.size()) ? names[i] : std::to_string(i);
    };
    // std::map orders the lines by the Vision enum's order. Every list holds at least one pair, so
    // min_element below never sees an empty range.
    std::map<Vision, std::vector<const BallPair*>> byVision;
    for (const BallPair& pair : pairs) {
        byVision[pair.vision].push_back(&pair);
    }
    std::string text;
    for (const auto& [vision, list] : byVision) {
        const BallPair* least = *std::min_element(list.begin(), list.end(), [](auto* a, auto* b) {
            return a->difference < b->difference;
        });
        // snprintf cuts off any text that would pass 160 bytes instead of writing past the buffer.
        char line[160];
        std::snprintf(line, sizeof line, "%-13s least %5.1f (%s/%s)",
                      std::string(VisionName(vision)).c_str(), least->difference,
                      name(least->first).c_str(), name(least->second).c_str());
        text += line;
        int under = 0;
        std::string alike;
        for (const BallPair* pair : list) {
            if (pair->difference < kClearDifference) {
                ++under;
                std::snprintf(line, sizeof line, " %s/%s %.1f", name(pair->first).c_str(),
                              name(pair->second).c_str(), pair->difference);
                alike += line;
                if (!pair->TellApart()) {
                    alike += " (not told apart)";
                }
            }
        }
        // The "under 10" wording matches kClearDifference's value, and changing the constant
        // leaves this text unchanged.
        text += ", " + std::to_string(under) + " under 10" + (under ? ":" : "") + alike + "\n";
    }
    return text;
}

} // namespace pelloria::assets
