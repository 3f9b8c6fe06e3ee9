/*
 * Builds and caches turned copies of a ball picture and of the pieces it shatters into. TurnsOf
 * looks a picture up by sheet, origin and size and builds a TurnedBall on a miss. That TurnedBall
 * holds kTurns whole frames plus kPieces pieces. Each piece is the set of pixels nearest one seed
 * and is turned about its own opacity-weighted middle. TurnPicture does every turn by mapping each
 * output pixel back into the source and blending the four nearest pixels by opacity. TurnFrame
 * turns an angle into a frame index.
 */
#include "field/TurnedPictures.h"

#include "engine/OBitmap.h"
#include "engine/OClip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <tuple>

namespace pelloria {

namespace {

// How solid a source pixel is, 0..255 (0 outside the picture).
int Opacity(const OBitmap& source, int x, int y) {
    // Pixels outside read as fully clear, so blending at the picture's edges fades out instead of
    // reading past it.
    if (x < 0 || y < 0 || x >= source.Width() || y >= source.Height()) {
        return 0;
    }
    if (const std::uint8_t* mask = source.Mask()) {
        // A mask value of 255 means fully clear, so opacity is its complement.
        return 255 - mask[static_cast<std::size_t>(y) * source.Width() + x];
    }
    return source.colourKey != -1 && source.PixelAt(x, y) == source.colourKey ? 0 : 255;
}

// Where the pieces meet: one near the middle and six around it, a little
// irregular, as fractions of the picture's size from its middle.
constexpr std::array<std::array<double, 2>, TurnedBall::kPieces> kSeeds = {{
    {0.04, -0.03},
    {0.30, -0.12},
    {0.20, 0.27},
    {-0.10, 0.33},
    {-0.33, 0.08},
    {-0.24, -0.24},
    {0.06, -0.34},
}};

int NearestSeed(const OBitmap& source, int x, int y) {
    // Pixel centre as a fraction from the middle. Example: x 30 in a 40-wide picture gives 30.5 /
    // 40 - 0.5 = 0.2625.
    const double fx = (x + 0.5) / source.Width() - 0.5;
    const double fy = (y + 0.5) / source.Height() - 0.5;
    int nearest = 0;
    double best = 1e9;
    for (int i = 0; i < TurnedBall::kPieces; ++i) {
        const double d = std::hypot(fx - kSeeds[i][0], fy - kSeeds[i][1]);
        // The comparison is strict, so a pixel equally near two seeds goes to the lower index.
        if (d < best) {
            best = d, nearest = i;
        }
    }
    return nearest;
}

TurnedBall::Piece MakePiece(const OBitmap& source, int index) {
    const int w = source.Width(), h = source.Height();
    // The cover marks the piece's pixels whether or not they are solid; opacity only weights its
    // middle.
    std::vector<std::uint8_t> cover(static_cast<std::size_t>(w) * h, 0);
    double sumX = 0, sumY = 0, weight = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (NearestSeed(source, x, y) == index) {
                cover[static_cast<std::size_t>(y) * w + x] = 255;
                const int solid = Opacity(source, x, y);
                sumX += (x + 0.5) * solid, sumY += (y + 0.5) * solid, weight += solid;
            }
        }
    }
    TurnedBall::Piece piece;
    // A piece with no solid pixel falls back to the picture's middle.
    piece.middleX = weight > 0 ? sumX / weight : w / 2.0;
    piece.middleY = weight > 0 ? sumY / weight : h / 2.0;
    double reach = 1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (cover[static_cast<std::size_t>(y) * w + x] && Opacity(source, x, y) > 0) {
                reach =
                    std::max(reach, std::hypot(x + 0.5 - piece.middleX, y + 0.5 - piece.middleY));
            }
        }
    }
    // Reach comes from solid pixels only and is at least 1. The square fits the piece at any turn;
    // for example, reach 9.3 gives 2 * 10 + 2 = 22. The -size/2 offset centres each frame on the
    // piece's middle.
    const int size = 2 * static_cast<int>(std::ceil(reach)) + 2;
    piece.turns = std::make_unique<OClip>();
    for (int turn = 0; turn < TurnedBall::kPieceTurns; ++turn) {
        const double angle = 2 * std::numbers::pi * turn / TurnedBall::kPieceTurns;
        auto frame = TurnPicture(source, cover, piece.middleX, piece.middleY, angle, size);
        frame->xOffset = frame->yOffset = -size / 2;
        piece.turns->AddFrame(std::move(frame));
    }
    return piece;
}

std::shared_ptr<TurnedBall> MakeTurns(const OBitmap& upright) {
    auto made = std::make_shared<TurnedBall>();
    made->source = upright.Sheet();
    // Whole-ball frames are square on the larger side. The offsets keep the centre where the
    // upright picture had it; for example, 30 by 24 gives size 30 and a y offset 3 higher.
    const int size = std::max(upright.Width(), upright.Height());
    for (int turn = 0; turn < TurnedBall::kTurns; ++turn) {
        const double angle = 2 * std::numbers::pi * turn / TurnedBall::kTurns;
        auto frame =
            TurnPicture(upright, {}, upright.Width() / 2.0, upright.Height() / 2.0, angle, size);
        frame->xOffset = upright.xOffset + (upright.Width() - size) / 2;
        frame->yOffset = upright.yOffset + (upright.Height() - size) / 2;
        made->turns.push_back(std::move(frame));
    }
    for (int index = 0; index < TurnedBall::kPieces; ++index) {
        made->pieces.push_back(MakePiece(upright, index));
    }
    return made;
}

} // namespace

// The cover, when given, scales each source pixel's opacity, so pixels outside the piece count as
// clear.
std::unique_ptr<OBitmap> TurnPicture(const OBitmap& source, const std::vector<std::uint8_t>& cover,
                                     double middleX, double middleY, double angle, int size) {
    auto turned = std::make_unique<OBitmap>(size, size, nullptr, 0);
    turned->Label("turned balls and shards");
    turned->CreateMask();
    std::uint8_t* mask = turned->Mask();
    const double c = std::cos(angle), s = std::sin(angle);
    const double half = size / 2.0;
    const auto solid = [&](int x, int y) {
        const int opacity = Opacity(source, x, y);
        return cover.empty() || opacity == 0
                   ? opacity
                   : opacity * cover[static_cast<std::size_t>(y) * source.Width() + x] / 255;
    };
    for (int v = 0; v < size; ++v) {
        for (int u = 0; u < size; ++u) {
            // Back from the turned picture into the source, between pixel centres.
            const double dx = u + 0.5 - half, dy = v + 0.5 - half;
            // Applies the inverse turn about (middleX, middleY); the -0.5 moves to pixel-centre
            // coordinates for the blend.
            const double sx = middleX + dx * c + dy * s - 0.5;
            const double sy = middleY - dx * s + dy * c - 0.5;
            const int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
            const double fx = sx - x0, fy = sy - y0;
            double red = 0, green = 0, blue = 0, total = 0;
            for (int k = 0; k < 4; ++k) {
                const int x = x0 + (k & 1), y = y0 + (k >> 1);
                const double share = ((k & 1) ? fx : 1 - fx) * ((k >> 1) ? fy : 1 - fy);
                // Colours are weighted by share times opacity, so clear neighbours add no dark
                // fringe.
                const double amount = share * solid(x, y);
                if (amount <= 0) {
                    continue;
                }
                const int colour = source.PixelAt(x, y);
                red += (colour >> 16 & 0xFF) * amount;
                green += (colour >> 8 & 0xFF) * amount;
                blue += (colour & 0xFF) * amount;
                total += amount;
            }
            const std::size_t at = static_cast<std::size_t>(v) * size + u;
            // A blended opacity under 8 leaves the pixel fully clear.
            if (total < 8) {
                mask[at] = 255;
                continue;
            }
            turned->SetPixel(u, v,
                             static_cast<int>(red / total) << 16 |
                                 static_cast<int>(green / total) << 8 |
                                 static_cast<int>(blue / total));
            // Example: a total of 200 gives mask 55.
            mask[at] = static_cast<std::uint8_t>(255 - std::min(255.0, std::round(total)));
        }
    }
    return turned;
}

int TurnFrame(double turn, int count) {
    // Takes the share of a full turn times count, rounded down, and wraps it into 0..count-1 even
    // for negative angles. Example: -0.1 radians with 16 frames gives floor(-0.255) = -1, which
    // wraps to 15.
    const int step = static_cast<int>(std::floor(turn / (2 * std::numbers::pi) * count));
    return (step % count + count) % count;
}

std::shared_ptr<const TurnedBall> TurnsOf(const OBitmap& upright) {
    // Each ball picture once; a new skin brings new pictures, so the cache
    // starts again when it grows past every colour of a few skins.
    using Key = std::tuple<const PixelSheet*, int, int, int>;
    static std::map<Key, std::shared_ptr<const TurnedBall>> made;
    if (!upright.HasPixels()) {
        return nullptr;
    }
    // The origin is part of the key, so pictures of the same size cut from one sheet get separate
    // entries.
    const Key key{upright.Sheet().get(), upright.OriginX(), upright.Width(), upright.Height()};
    if (auto found = made.find(key); found != made.end()) {
        return found->second;
    }
    // At 64 entries the whole cache is emptied before the new one is added.
    if (made.size() >= 64) {
        made.clear(); // sprites showing them keep their own share
    }
    return made.emplace(key, MakeTurns(upright)).first->second;
}

} // namespace pelloria
