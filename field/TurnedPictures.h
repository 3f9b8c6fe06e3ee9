#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace pelloria {

class OBitmap;
class OClip;
struct PixelSheet;

// A ball picture turned about its middle, and the pieces it breaks into,
// each turned too: a falling ball tumbles and a burst one scatters in shards
// without turning pixels while it plays. Made once for each ball picture.
struct TurnedBall {
    static constexpr int kTurns = 16;      // the whole ball, in steps of 22.5 degrees
    static constexpr int kPieceTurns = 12; // a piece, in steps of 30 degrees
    static constexpr int kPieces = 7;

    struct Piece {
        double middleX = 0, middleY = 0; // in the ball picture
        // kPieceTurns frames, each centred on the sprite's position.
        std::unique_ptr<OClip> turns;
    };
    std::shared_ptr<PixelSheet> source;          // held, so that no other picture takes its place
    std::vector<std::unique_ptr<OBitmap>> turns; // the whole ball, placed as the upright one
    std::vector<Piece> pieces;
};

// Which of `count` pictures, each a step further round, shows a turn of
// `turn` radians (either way round).
int TurnFrame(double turn, int count);

// The turns and pieces of `upright`; none for a picture without pixels.
std::shared_ptr<const TurnedBall> TurnsOf(const OBitmap& upright);

// The pixels of `source` that `cover` keeps (0..255 for each source pixel;
// empty keeps all), turned by `angle` radians about (middleX, middleY) into
// a square picture of `size` whose middle is that point, with a mask.
std::unique_ptr<OBitmap> TurnPicture(const OBitmap& source, const std::vector<std::uint8_t>& cover,
                                     double middleX, double middleY, double angle, int size);

} // namespace pelloria
