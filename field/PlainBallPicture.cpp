/*
 * Builds and caches a fallback ball picture for each colour id: a clip of 15 frames in which a
 * shaded disc grows from a fifteenth of the ball's size to the full ball and then holds. Each
 * picture is built on its first request and kept in a function-local static array, so the returned
 * reference stays valid for the rest of the program.
 */
#include "field/PlainBallPicture.h"

#include "engine/ClpFile.h"
#include "engine/OClip.h"
#include "field/FieldGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace pelloria {

namespace {

constexpr int kFrames = 15;
constexpr std::array<int, 8> kColours = {0xE53935, 0x43A047, 0x1E88E5, 0xFDD835,
                                         0x8E24AA, 0xFB8C00, 0x262626, 0xF5F5F5};

// A disc of `diameter` pixels, lighter towards its upper left, with a soft edge.
ClpImage Disc(int colour, double diameter) {
    ClpImage image;
    image.type = kClpRawMasked;
    image.recordWidth = image.pixels.width = kBallSize;
    image.recordHeight = image.pixels.height = kBallSize;
    const double centre = kBallSize / 2.0;
    const double radius = diameter / 2.0;
    for (int y = 0; y < kBallSize; ++y) {
        for (int x = 0; x < kBallSize; ++x) {
            // Distance of the pixel's centre past the rim. The mask ramps over about one pixel
            // here: 0 well inside the disc, 255 past the rim.
            const double edge = std::hypot(x + 0.5 - centre, y + 0.5 - centre) - radius;
            const double light = std::hypot(x + 0.5 - centre * 0.7, y + 0.5 - centre * 0.7);
            // Distance from a light point at 0.7 of the centre, towards the upper left. At that
            // point 1.25 clamps to full brightness; far from it the shade bottoms out at 0.45.
            const double shade = std::clamp(1.25 - light / kBallSize, 0.45, 1.0);
            // The channels are stored lowest byte of `colour` first.
            for (int shift : {0, 8, 16}) {
                const double channel = ((colour >> shift) & 0xFF) * shade;
                image.pixels.pixels.push_back(static_cast<std::uint8_t>(channel));
            }
            image.mask.push_back(static_cast<std::uint8_t>(std::clamp(edge + 0.5, 0.0, 1.0) * 255));
        }
    }
    return image;
}

std::unique_ptr<OClip> MakePicture(int colourId) {
    ClpFile file;
    std::vector<ClpFrame> frames;
    for (int k = 0; k < kFrames; ++k) {
        // Frame k has diameter kBallSize·(k+1)/15, so frame 14 fills the ball.
        file.images.push_back(Disc(kColours[colourId], kBallSize * (k + 1.0) / kFrames));
        frames.push_back({0, 0, k, kClpKeyFromCorner, k == kFrames - 1 ? kFrameHold : kFrameNext});
    }
    file.sequences.push_back(frames);
    auto clip = std::make_unique<OClip>();
    clip->LoadFromFile(file);
    return clip;
}

} // namespace

const OClip& PlainBallPicture(int colourId) {
    static std::array<std::unique_ptr<OClip>, kColours.size()> pictures;
    // Ids outside 0..7 take the nearest end instead of indexing past the table.
    const int index = std::clamp(colourId, 0, static_cast<int>(kColours.size()) - 1);
    if (!pictures[index]) {
        pictures[index] = MakePicture(index);
    }
    return *pictures[index];
}

} // namespace pelloria
