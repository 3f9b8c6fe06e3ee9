#include "PictureFixture.h"

namespace pelloria {
namespace {

using testing::ExpectPicture;
using testing::Picture;

TEST(OBitmap, PicturesInASharedSheetAddressTheirOwnColumns) {
    auto sheet = std::make_shared<PixelSheet>(140, 4);
    OBitmap first(100, 4, sheet, 0x000000);
    OBitmap second(40, 4, sheet, 0xFF0000);
    EXPECT_EQ(second.OriginX(), 100);
    second.SetPixel(0, 0, 0x00FF00);
    EXPECT_EQ(sheet->pixels[100 * 3 + 1], 0xFF); // column 100 of the sheet, green
    EXPECT_EQ(first.PixelAt(99, 0), 0x000000);
    OBitmap shared(second);
    EXPECT_EQ(shared.PixelPointer(), second.PixelPointer());
    // No room left: the next picture gets a sheet of its own.
    OBitmap third(10, 4, sheet, 0x0000FF);
    EXPECT_NE(third.Sheet(), sheet);
    EXPECT_TRUE(OBitmap(9000, 10).error);
}

TEST(OBitmap, ColourKeyFromTheCornerAtTheTimeOfTheCall) {
    auto picture = Picture({"RG", "GG"});
    picture->SetColourKey(-1);
    picture->SetPixel(0, 0, 0x0000FF);
    EXPECT_EQ(picture->colourKey, 0xFF0000);
    EXPECT_TRUE(picture->IsTransparentAt(1, 0) == false);
    picture->SetColourKey(0x00FF00);
    EXPECT_TRUE(picture->IsTransparentAt(1, 1));
    picture->CreateMask();
    picture->Mask()[1] = 255;
    EXPECT_TRUE(picture->IsTransparentAt(1, 0)); // with a mask the mask decides
    EXPECT_FALSE(picture->IsTransparentAt(1, 1));
}

TEST(OBitmap, KeyedDrawingCopiesBlendsAndSilhouettes) {
    const std::vector<std::string> destination = {"WWWW", "WWWW", "WWWW"};
    auto source = Picture({"KR", "GK"});
    source->colourKey = 0xFF00FF;
    {
        auto target = Picture(destination);
        target->DrawKeyed(source.get(), 1, 1);
        ExpectPicture(*target, {"WWWW", "WWRW", "WGWW"}, "keyed-copy");
    }
    {
        // Runs of key pixels at both ends and between runs of colours; the
        // part drawn lands with its top-left at the point given.
        auto row = Picture({"KKRGKBBKGK"});
        row->colourKey = 0xFF00FF;
        auto target = Picture({"WWWWWWWWWW", "WWWWWWWWWW"});
        const PixelRect part{1, 0, 9, 1};
        target->DrawKeyed(row.get(), 0, 1, &part);
        ExpectPicture(*target, {"WWWWWWWWWW", "WRGWBBWGWW"}, "keyed-runs");
    }
    {
        auto target = Picture({"....", "....", "...."});
        target->fillColour = 0x0000FF;
        source->transparencyOffset = 256;
        target->DrawKeyed(source.get(), 2, 0);
        ExpectPicture(*target, {"...B", "..B.", "...."}, "keyed-silhouette");
    }
    {
        // 128: the average; red over white gives (255, 127, 127).
        auto target = Picture({"WW"});
        auto red = Picture({"R."});
        red->transparencyOffset = 128;
        target->DrawKeyed(red.get(), 0, 0);
        EXPECT_EQ(target->PixelAt(0, 0), 0xFF7F7F);
        EXPECT_EQ(target->PixelAt(1, 0), 0x7F7F7F);
        red->transparencyOffset = 255; // almost the destination
        auto white = Picture({"W"});
        white->DrawKeyed(red.get(), 0, 0);
        EXPECT_EQ(white->PixelAt(0, 0), 0xFFFEFE);
    }
}

TEST(OBitmap, MaskedDrawingFollowsTheMaskAndOffset) {
    auto source = Picture({"RRR"});
    source->CreateMask();
    source->Mask()[0] = 0;
    source->Mask()[1] = 128;
    source->Mask()[2] = 255;
    auto target = Picture({"...."});
    target->DrawKeyed(source.get(), 0, 0);
    EXPECT_EQ(target->PixelAt(0, 0), 0xFF0000);
    EXPECT_EQ(target->PixelAt(1, 0), 0x7F0000);
    EXPECT_EQ(target->PixelAt(2, 0), 0x000000);
    source->transparencyOffset = 127; // 128 + 127: fully transparent now
    auto again = Picture({"...."});
    again->DrawKeyed(source.get(), 0, 0);
    EXPECT_EQ(again->PixelAt(0, 0), 0x800000); // 255 - 255 x 127 / 256, rounded down
    EXPECT_EQ(again->PixelAt(1, 0), 0x000000);
    source->transparencyOffset = 255; // even the opaque pixel: nothing shows
    auto faded = Picture({"WWWW"});
    faded->DrawKeyed(source.get(), 0, 0);
    ExpectPicture(*faded, {"WWWW"}, "masked-faded-out");
}

TEST(OBitmap, ClippingOnBothSides) {
    auto source = Picture({"RGB", "rgb", "ymh"});
    auto target = Picture({"WWW", "WWW"});
    target->DrawKeyed(source.get(), -1, -1);
    ExpectPicture(*target, {"gbW", "mhW"}, "clip-negative");
    auto other = Picture({"WWW", "WWW"});
    const PixelRect middle{1, 1, 3, 2};
    other->DrawKeyed(source.get(), 2, 1, &middle);
    ExpectPicture(*other, {"WWW", "WWg"}, "clip-rect");
    other->DrawKeyed(nullptr, 0, 0);
    OBitmap empty;
    other->DrawKeyed(&empty, 0, 0);
    ExpectPicture(*other, {"WWW", "WWg"}, "clip-nothing");
}

TEST(OBitmap, SubPixelDrawing) {
    auto source = Picture({"RGB", "rgb", "ymh"});
    source->CreateMask();
    auto keyed = Picture({"WWWWW", "WWWWW", "WWWWW", "WWWWW"});
    auto bilinear = Picture({"WWWWW", "WWWWW", "WWWWW", "WWWWW"});
    keyed->DrawKeyed(source.get(), 1, 1);
    bilinear->DrawSubPixel(source.get(), 1.0, 1.0);
    EXPECT_EQ(bilinear->ToImage().pixels, keyed->ToImage().pixels);

    // Half a pixel: each pixel averages itself and its right neighbour; past
    // the right edge the picture is transparent.
    auto white = Picture({"WW"});
    white->CreateMask();
    auto half = Picture({"...", "..."});
    half->DrawSubPixel(white.get(), 0.5, 0.0);
    EXPECT_EQ(half->PixelAt(0, 0), 0xFFFFFF);
    EXPECT_EQ(half->PixelAt(1, 0), 0x808080);
    EXPECT_EQ(half->PixelAt(2, 0), 0x000000);
    // A negative coordinate takes the integer part of coordinate - 1.
    auto left = Picture({"...", "..."});
    left->DrawSubPixel(white.get(), -0.5, 0.0);
    EXPECT_EQ(left->PixelAt(0, 0), 0x808080);
    // Transparency added to the mask: 254 still leaves a trace of white,
    // 255 nothing.
    white->transparencyOffset = 254;
    auto faint = Picture({"..."});
    faint->DrawSubPixel(white.get(), 0.5, 0.0);
    EXPECT_EQ(faint->PixelAt(0, 0), 0x010101);
    EXPECT_EQ(faint->PixelAt(1, 0), 0x000000); // 128 + 254: past the end
    white->transparencyOffset = 255;
    auto gone = Picture({"..."});
    gone->DrawSubPixel(white.get(), 0.5, 0.0);
    ExpectPicture(*gone, {"..."}, "sub-pixel-faded-out");
    // Without a mask nothing is drawn.
    auto unmasked = Picture({"R"});
    left->DrawSubPixel(unmasked.get(), 0, 0);
    EXPECT_EQ(left->PixelAt(0, 1), 0x000000);
}

TEST(OBitmap, LinesLeaveOutTheEndPoint) {
    auto target = Picture({"......", "......", "......"});
    SharedPenStyle() = PenStyle{0xFF0000, PenStyle::kSolid, 1};
    target->DrawLine(0, 0, 5, 0);
    target->DrawLine(0, 1, 0, 3);
    ExpectPicture(*target, {"RRRRR.", "R.....", "R....."}, "line");
    SharedPenStyle() = PenStyle{};
}

} // namespace
} // namespace pelloria
