#pragma once

#include "assets/ColourVision.h"
#include "engine/ClpFile.h"

#include <string>
#include <vector>

namespace pelloria::assets {

// What a ball picture shows a glance: the colours of its opaque pixels and,
// for a picture with a symbol, where the symbol stands out from the plain
// ball (lighter or darker).
struct BallLook {
    std::vector<LinearRgb> body;
    int width = 0, height = 0;
    std::vector<bool> symbol; // width x height from the top; empty without a symbol
};

// `look` read alone, or with the pixels its symbol adds over `plain` (the
// same ball without a symbol, of the same size).
BallLook ReadBallLook(const ClpImage& look, const ClpImage* plain = nullptr);

// The colour a glance takes in: the mean of the seen pixels, in linear light.
Lab SeenColour(const BallLook& ball, Vision vision);

// How much of two symbols covers the same pixels at their best alignment
// (shifted by up to three pixels): 1 for one shape, 0 for none in common.
double ShapeOverlap(const BallLook& first, const BallLook& second);

// Two symbols that overlap this much are taken for the same shape.
inline constexpr double kSameShape = 0.8;
// The difference that reads as clearly different at a glance.
inline constexpr double kClearDifference = 10;

struct BallPair {
    int first = 0, second = 0;
    Vision vision = Vision::kNormal;
    double difference = 0; // CIEDE2000 in this view
    double overlap = 1;    // of their symbols; 1 when either has none
    bool TellApart() const { return difference >= kClearDifference || overlap < kSameShape; }
};

// Every pair of `balls` in every view.
std::vector<BallPair> CompareBalls(const std::vector<BallLook>& balls);

// One line per view: the smallest difference and its pair, and the pairs a
// glance cannot tell apart by colour or symbol.
std::string DescribePairs(const std::vector<BallPair>& pairs,
                          const std::vector<std::string>& names);

} // namespace pelloria::assets
