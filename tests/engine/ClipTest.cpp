/*
 * Builds CLP files in memory with WriteClp and checks them through ReadClp, through OClip loading,
 * drawing and animation, and through LoadRequiredClip. Helpers make solid images, JPEG records
 * with a chosen stated length, and JPEG streams whose frame header claims another size. Most tests
 * write a ClpFile, load it into an OClip and inspect its frames, their places in the shared sheet,
 * and the clip's size. Damaged files are made by truncating or patching bytes at fixed offsets,
 * and each must be refused. The animation tests tick clips with Animate and follow frame actions,
 * events, lifetime, area checks and IsBusy.
 */
#include "PictureFixture.h"

#include "engine/ClpFile.h"
#include "engine/OClip.h"
#include "engine/RequiredFiles.h"
#include "platform/Des.h"
#include "platform/JpegCodec.h"

#include <climits>
#include <cmath>
#include <fstream>
#include <limits>

namespace pelloria {
namespace {

// An image of one colour with its corner pixel in another, so that keys
// taken from the corner can be told apart.
ClpImage Solid(int width, int height, int colour, int corner) {
    ClpImage image;
    image.recordWidth = width;
    image.recordHeight = height;
    image.pixels.width = width;
    image.pixels.height = height;
    // Pixels are stored three bytes each, lowest byte of the colour first, so 0x102030 becomes
    // 0x30, 0x20, 0x10. Pixel 0 is the corner.
    for (int i = 0; i < width * height; ++i) {
        const int c = i == 0 ? corner : colour;
        image.pixels.pixels.insert(image.pixels.pixels.end(),
                                   {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8),
                                    static_cast<std::uint8_t>(c >> 16)});
    }
    return image;
}

// Writes the file to bytes with WriteClp and loads those bytes, passing any refusal reason to why.
bool Load(OClip& clip, const ClpFile& file, std::string* why = nullptr) {
    return clip.LoadFromMemory(WriteClp(file), why);
}

TEST(ClpFile, RoundTripsRawAndJpegImagesWithMasks) {
    ClpFile file;
    file.images.push_back(Solid(4, 3, 0x102030, 0xFF00FF));
    file.images.push_back(Solid(16, 16, 0x3366CC, 0x3366CC));
    file.images[1].type = kClpJpeg;
    file.images[1].mask.assign(256, 0);
    file.images[1].mask[17] = 200;
    // Each frame is {x, y, image, key, action, arg1, arg2}. The first puts image 0 at (1,2) keyed
    // on 0x00FF00. The second puts image 1 at (-3,4) keyed from its corner, with action 5 and
    // arguments 7 and 8; the loaded frame reports that action as kFrameEvent.
    file.sequences = {{{1, 2, 0, 0x00FF00, 0, 0, 0}, {-3, 4, 1, kClpKeyFromCorner, 5, 7, 8}}};
    ClpFile read;
    std::string why;
    ASSERT_TRUE(ReadClp(WriteClp(file), read, &why)) << why;
    // The sheet sets both images side by side: 4 + 16 = 20 wide, and as tall as the taller image,
    // 16.
    EXPECT_EQ(read.sheetWidth, 20);
    EXPECT_EQ(read.sheetHeight, 16);
    EXPECT_EQ(read.images[0].pixels.pixels, file.images[0].pixels.pixels);
    // A JPEG image written with a mask reads back as kClpJpegMasked.
    EXPECT_EQ(read.images[1].type, kClpJpegMasked);
    EXPECT_EQ(read.images[1].mask, file.images[1].mask);
    // Index 120 is the first byte of pixel 40. JPEG is lossy, so the check allows 6 either way.
    EXPECT_NEAR(read.images[1].pixels.pixels[3 * 40], 0xCC, 6); // blue of a JPEG pixel

    OClip clip;
    ASSERT_TRUE(Load(clip, file, &why)) << why;
    ASSERT_EQ(clip.frameCount, 2);
    const OBitmap& first = *clip.Frames()[0];
    EXPECT_EQ(first.xOffset, 1);
    EXPECT_EQ(first.yOffset, 2);
    EXPECT_EQ(first.colourKey, 0x00FF00);
    const OBitmap& second = *clip.Frames()[1];
    EXPECT_EQ(second.xOffset, -3);
    EXPECT_EQ(second.frameAction, kFrameEvent);
    EXPECT_EQ(second.actionArg2, 8);
    EXPECT_EQ(second.Mask()[17], 200);
    // Image 1 starts right after image 0's 4 columns.
    EXPECT_EQ(second.OriginX(), 4); // side by side in the shared sheet
    EXPECT_EQ(second.Sheet(), first.Sheet());
    // The clip's width is that of its widest frame, 16 here.
    EXPECT_EQ(clip.width, 16);
}

TEST(ClpFile, WithoutSequencesEveryImageIsAFrameKeyedByItsCorner) {
    ClpFile file;
    file.images.push_back(Solid(2, 2, 0x111111, 0xFF00FF));
    file.images.push_back(Solid(3, 1, 0x222222, 0x00FF00));
    OClip clip;
    ASSERT_TRUE(Load(clip, file));
    ASSERT_EQ(clip.frameCount, 2);
    // Without sequences, each image becomes one frame keyed on its own corner colour.
    EXPECT_EQ(clip.Frames()[0]->colourKey, 0xFF00FF);
    EXPECT_EQ(clip.Frames()[1]->colourKey, 0x00FF00);
    // The wider frame, at 3 pixels, sets the clip width.
    EXPECT_EQ(clip.width, 3);
    EXPECT_EQ(clip.Layer(0), clip.Frames()[0].get());
}

TEST(ClpFile, OneImageInTwoFramesIsLoadedOnceAndDrawnTwice) {
    ClpFile file;
    file.images.push_back(Solid(1, 1, 0xFF0000, 0xFF0000));
    file.images.push_back(Solid(1, 1, 0x0000FF, 0x0000FF)); // used by no frame
    // Both frames use image 0, at (0,0) and (2,1). Their key 0x000001 does not match the red
    // pixel, so red is drawn.
    file.sequences = {{{0, 0, 0, 0x000001, 0, 0, 0}, {2, 1, 0, 0x000001, 0, 0, 0}}};
    OClip clip;
    ASSERT_TRUE(Load(clip, file));
    ASSERT_EQ(clip.frameCount, 2);
    // Both frames point into the same pixels rather than two loaded copies.
    EXPECT_EQ(clip.Frames()[0]->PixelPointer(), clip.Frames()[1]->PixelPointer());
    // The target is 4 x 2. Frame 0 draws red at (0,0), then frame 1 draws it at (2,1).
    auto target = testing::Picture({"....", "...."});
    clip.DrawInto(*target);
    clip.SetFrame(1, -1);
    clip.DrawInto(*target);
    testing::ExpectPicture(*target, {"R...", "..R."}, "clip-shared-image");
}

TEST(ClpFile, SizesAndCountsAreCheckedBeforeAnythingIsMade) {
    ClpFile file;
    // 1000 images load. One more gets the file refused, and that failed load leaves the clip with
    // no frames even though the load before it succeeded.
    file.images.assign(1000, Solid(1, 1, 0, 0));
    OClip clip;
    EXPECT_TRUE(Load(clip, file));
    file.images.push_back(Solid(1, 1, 0, 0));
    std::string why;
    EXPECT_FALSE(Load(clip, file, &why));
    EXPECT_EQ(clip.frameCount, 0);

    // Sheet size 0 x 0, one 2 x 2 image, and one sequence of one frame.
    const std::vector<std::uint8_t> good =
        WriteClp(ClpFile{0, 0, {Solid(2, 2, 0x123456, 0)}, {{{0, 0, 0, 0, 0, 0, 0}}}});
    // Every cut of a good file is refused cleanly.
    for (std::size_t cut = 0; cut < good.size(); ++cut) {
        // Every prefix shorter than the whole file must fail, the empty one included.
        EXPECT_FALSE(clip.LoadFromMemory(std::span(good.data(), cut), &why)) << cut;
    }
    struct Patch {
        std::size_t at;
        std::int32_t value;
        const char* name;
    };
    // Offsets: header 28; image record at 28 (w, h, type); pixels 40..51;
    // sequence count F at 52; the frame's image index at 52 + 4 + 8.
    for (Patch patch : {Patch{28, -2, "negative width"}, Patch{32, 9000, "tall image"},
                        Patch{16, 0x7FFFFFFF, "sequence count"}, Patch{52, 0x7FFFFFFF, "frames"},
                        Patch{64, 1, "image index"}, Patch{64, -1, "negative index"},
                        Patch{12, -1, "negative image count"}, Patch{0, 0x6D6C656B, "magic"},
                        Patch{20, 0x7FFF7FFF, "sheet"}}) {
        // Each patch writes its 32-bit value little-endian over the four bytes at its offset.
        // Index 1 names an image the file lacks, since it holds only one.
        std::vector<std::uint8_t> bad = good;
        for (int i = 0; i < 4; ++i) {
            bad[patch.at + i] =
                static_cast<std::uint8_t>(static_cast<std::uint32_t>(patch.value) >> (8 * i));
        }
        // For the magic patch, the leading byte is also set to 'X'.
        if (std::string(patch.name) == "magic") {
            bad[0] = 'X';
        }
        EXPECT_FALSE(clip.LoadFromMemory(bad, &why)) << patch.name;
    }
}

TEST(ClpFile, AJpegOfAnotherSizeTakesItsOwnSizeAndPicture) {
    ClpFile file;
    file.images.push_back(Solid(8, 8, 0x808080, 0x808080));
    file.images[0].type = kClpJpeg;
    std::vector<std::uint8_t> bytes = WriteClp(file, false);
    // Offset 28 holds the low byte of the record width, changed here from 8 to 4.
    bytes[28] = 4; // the record now says 4 x 8; the JPEG itself is 8 x 8
    ClpFile withSheet = file;
    OClip clip;
    std::string why;
    ASSERT_TRUE(clip.LoadFromMemory(bytes, &why)) << why;
    // The frame takes the JPEG's own 8 pixels, not the record's 4.
    EXPECT_EQ(clip.Frames()[0]->Width(), 8);

    // A stream that deciphers to another length than stated is refused.
    bytes[40] ^= 1;
    EXPECT_FALSE(clip.LoadFromMemory(bytes, &why));
}

// A CLP file of one JPEG record holding `stream` enciphered as stored, and
// stating `plain` as its plain length.
std::vector<std::uint8_t> JpegRecord(const std::vector<std::uint8_t>& cipher, int plain) {
    ClpFile file;
    file.images.push_back(Solid(8, 8, 0, 0));
    std::vector<std::uint8_t> bytes = WriteClp(file, false);
    // The header from WriteClp still counts one image. Byte 36 is the record's type field, at 28 +
    // 8.
    bytes.resize(40); // header and the record's width, height and type
    bytes[36] = kClpJpeg;
    // The stated plain length and then the cipher length are appended, each four bytes
    // little-endian, followed by the cipher bytes.
    for (std::int32_t value : {plain, static_cast<std::int32_t>(cipher.size())}) {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(
                static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i)));
        }
    }
    bytes.insert(bytes.end(), cipher.begin(), cipher.end());
    return bytes;
}

TEST(ClpFile, AJpegLengthBeyondTheStoredBytesIsRefused) {
    // Whole blocks whose last byte claims 255 plain bytes in the last block:
    // the stream itself decodes, the bytes claimed beyond it do not exist.
    std::vector<std::uint8_t> stream = EncodeJpeg(Solid(8, 8, 0x336699, 0x336699).pixels, 90);
    // This rounds up to the next multiple of 8 and adds a whole block when the size is already
    // aligned: 613 bytes become 616, and 616 become 624.
    stream.resize(stream.size() - stream.size() % 8 + 8, 0);
    stream.back() = 255;
    // Eight spare bytes leave room for the padding block the encryption may add.
    std::vector<std::uint8_t> cipher(stream.size() + 8);
    DesCbcEncrypt(stream.data(), static_cast<int>(stream.size()), cipher.data(),
                  static_cast<int>(cipher.size()), kClpKey, true);
    cipher.resize(stream.size()); // without the padding block
    // For a 616-byte stream this gives 616 - 8 + 255 = 863, which is 247 bytes more than are
    // stored.
    const int claimed = static_cast<int>(stream.size()) - 8 + 255;
    OClip clip;
    std::string why;
    EXPECT_FALSE(clip.LoadFromMemory(JpegRecord(cipher, claimed), &why));
    // The refusal reason names deciphering.
    EXPECT_NE(why.find("decipher"), std::string::npos) << why;
}

// A JPEG stream of 8 x 8 pixels whose header says width x height.
std::vector<std::uint8_t> JpegClaiming(int width, int height) {
    std::vector<std::uint8_t> stream = EncodeJpeg(Solid(8, 8, 0x808080, 0x808080).pixels, 90);
    // The condition at + 8 < size keeps the four size bytes after the marker in range. If no
    // marker is found, the stream comes back unchanged.
    for (std::size_t at = 0; at + 8 < stream.size(); ++at) {
        if (stream[at] == 0xFF && stream[at + 1] == 0xC0) { // start of frame
            // Height and then width are written big-endian, 5 to 8 bytes past the marker.
            stream[at + 5] = static_cast<std::uint8_t>(height >> 8);
            stream[at + 6] = static_cast<std::uint8_t>(height);
            stream[at + 7] = static_cast<std::uint8_t>(width >> 8);
            stream[at + 8] = static_cast<std::uint8_t>(width);
            break;
        }
    }
    return stream;
}

std::vector<std::uint8_t> Enciphered(const std::vector<std::uint8_t>& stream) {
    std::vector<std::uint8_t> cipher(stream.size() + 8);
    // DesCbcEncrypt returns the number of bytes it wrote, and the vector is cut to that length.
    const int length = DesCbcEncrypt(stream.data(), static_cast<int>(stream.size()), cipher.data(),
                                     static_cast<int>(cipher.size()), kClpKey, true);
    cipher.resize(static_cast<std::size_t>(length));
    return cipher;
}

TEST(ClpFile, DecodedPixelsPerFileAreCappedBeforeDecoding) {
    const std::vector<std::uint8_t> big = JpegClaiming(2000, 2000);
    const std::vector<std::uint8_t> one = JpegRecord(Enciphered(big), static_cast<int>(big.size()));
    OClip clip;
    std::string why;
    ASSERT_TRUE(clip.LoadFromMemory(one, &why)) << why;
    // The width comes from the header's claim, not from the 8 pixels actually encoded.
    EXPECT_EQ(clip.Frames()[0]->Width(), 2000);

    // Two of them are more than one file may unpack into.
    std::vector<std::uint8_t> two = one;
    // Byte 12 is the image count. The second record is the first record's bytes after the 28-byte
    // header, appended.
    two[12] = 2;
    two.insert(two.end(), one.begin() + 28, one.end());
    // Two images of 2000 x 2000 make 8,000,000 pixels and are refused, while one image of
    // 4,000,000 passes.
    EXPECT_FALSE(clip.LoadFromMemory(two, &why));
    EXPECT_NE(why.find("pixels"), std::string::npos) << why;

    // One that claims the largest side in both directions, and a shared
    // sheet of that size with nothing in it.
    const std::vector<std::uint8_t> huge = JpegClaiming(kMaxImageSide, kMaxImageSide);
    EXPECT_FALSE(
        clip.LoadFromMemory(JpegRecord(Enciphered(huge), static_cast<int>(huge.size())), &why));
    EXPECT_NE(why.find("pixels"), std::string::npos) << why;
    std::vector<std::uint8_t> sheet = WriteClp(ClpFile{}, false);
    // This file has no images, but header bytes 20 to 23 state a large sheet, and it must also be
    // refused.
    sheet[20] = 0, sheet[21] = 0x20, sheet[22] = 0, sheet[23] = 0x20;
    EXPECT_FALSE(clip.LoadFromMemory(sheet, &why));
}

TEST(OClip, FarOffsetsDrawNothingAndNeverOverflow) {
    ClpFile file;
    file.images.push_back(Solid(3, 3, 0x123456, 0x123456));
    // The mask has one byte for each of the 3 x 3 pixels.
    file.images[0].mask.assign(9, 0);
    file.sequences.emplace_back();
    // The offsets sit at the ends of int, where adding the image's size leaves int's range; for
    // example, INT_MAX - 2 + 3 is INT_MAX + 1.
    for (auto [x, y] : {std::pair{INT_MIN, INT_MAX}, std::pair{INT_MAX, INT_MIN},
                        std::pair{INT_MIN + 1, 0}, std::pair{0, INT_MAX - 2}}) {
        file.sequences[0].push_back({x, y, 0, 0, 0, 0, 0});
    }
    OClip clip;
    ASSERT_TRUE(Load(clip, file));
    // The target is 8 x 8 and white, and after every draw all its pixels must still be 0xFFFFFF.
    OBitmap target(8, 8, nullptr, 0xFFFFFF);
    OBitmap scratch(8, 8);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (int frame = 0; frame < clip.frameCount; ++frame) {
        clip.SetFrame(frame, -1);
        // Positions include values beyond int's range, NaN, and values half a pixel past INT_MIN
        // and INT_MAX.
        for (double position : {0.0, 1e300, -1e300, nan, -2147483648.5, 2147483647.5}) {
            clip.x = position;
            clip.y = -position;
            for (bool subPixel : {false, true}) {
                clip.subPixel = subPixel;
                // Positions that cancel an offset may land on the picture.
                clip.DrawInto(std::fabs(position) < 1e10 && position != 0 ? scratch : target);
            }
        }
    }
    // The frame is also drawn directly at the two extreme offsets.
    target.DrawKeyed(clip.Frames()[0].get(), INT_MIN, INT_MAX);
    target.DrawKeyed(clip.Frames()[0].get(), INT_MAX, INT_MIN);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            ASSERT_EQ(target.PixelAt(x, y), 0xFFFFFF) << x << "," << y;
        }
    }
}

// A clip of four frames with the given actions, each frame 1 x 1.
std::unique_ptr<OClip> FourFrames(std::vector<std::array<int, 3>> actions) {
    ClpFile file;
    file.images.push_back(Solid(1, 1, 0, 0));
    file.sequences.emplace_back();
    // There is one frame per action, all over image 0, so the clip has as many frames as actions
    // given.
    for (const auto& [action, arg1, arg2] : actions) {
        file.sequences[0].push_back({0, 0, 0, 0, action, arg1, arg2});
    }
    auto clip = std::make_unique<OClip>();
    // EXPECT is used because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(clip->LoadFromMemory(WriteClp(file)));
    return clip;
}

TEST(RequiredFiles, MissingAndDamagedFilesGiveThePlayersMessageAndTheLogTheReason) {
    // The folder is created under the temp directory and removed at the end.
    const auto folder = std::filesystem::temp_directory_path() / "pelloria-required-test";
    std::filesystem::create_directories(folder);
    ClpFile file;
    file.images.push_back(Solid(4, 4, 0x102030, 0x102030));
    const std::vector<std::uint8_t> good = WriteClp(file);
    std::ofstream(folder / "good.clp", std::ios::binary)
        .write(reinterpret_cast<const char*>(good.data()),
               static_cast<std::streamsize>(good.size()));
    // Only 30 bytes are written: the 28-byte header and two bytes of the image record.
    std::ofstream(folder / "cut.clp", std::ios::binary)
        .write(reinterpret_cast<const char*>(good.data()),
               30); // the header, and too little for its image
    EXPECT_NE(LoadRequiredClip(folder / "good.clp"), nullptr);

    struct Case {
        const char* name;
        const char* reason;
    };
    for (const Case& c : {Case{"missing.clp", "cannot be opened"},
                          Case{"cut.clp", "the file cannot hold its image count"}}) {
        const std::string path = (folder / c.name).string();
        ::testing::internal::CaptureStderr();
        // A refused file logs "path: reason" to stderr, while MissingFileMessage gives the
        // player's text.
        EXPECT_EQ(LoadRequiredClip(path), nullptr) << c.name;
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(path + ": " + c.reason), std::string::npos) << log;
        EXPECT_EQ(MissingFileMessage(path),
                  "Error: file " + path + " not found. Please reinstall game.");
    }
    std::filesystem::remove_all(folder);
}

TEST(OClip, FrameActions) {
    auto wraps = FourFrames({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        // Each tick of 100 advances one frame and wraps after the last of three frames, giving 1,
        // 2, 0, 1.
        wraps->Animate(100);
        seen.push_back(wraps->currentFrame);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
    // A tick of 99 on its own does not advance the frame.
    wraps->Animate(99); // not yet time
    EXPECT_EQ(wraps->currentFrame, 1);

    // Frame 1 holds, so five ticks of 150 leave the clip stopped on frame 1.
    auto holds = FourFrames({{0, 0, 0}, {kFrameHold, 0, 0}, {0, 0, 0}});
    for (int i = 0; i < 5; ++i) {
        holds->Animate(150);
    }
    EXPECT_EQ(holds->currentFrame, 1);
    EXPECT_TRUE(holds->stopped);

    auto finishes = FourFrames({{kFrameFinish, 0, 0}});
    // A finish action on the only frame sets lifetime to 0 after one tick.
    finishes->Animate(100);
    EXPECT_EQ(finishes->lifetime, 0);

    // Actions take effect as their frame is left. Frame 1 jumps to frame 3 (its arg1) instead of
    // frame 2, and frame 3 jumps back to frame 1 and stops there, giving 1, 3, 1, 1.
    auto jumps = FourFrames({{0, 0, 0}, {kFrameJump, 3, -1}, {0, 0, 0}, {kFrameJumpHold, 1, 0}});
    std::vector<int> jumped;
    for (int i = 0; i < 4; ++i) {
        jumps->Animate(100);
        jumped.push_back(jumps->currentFrame);
    }
    EXPECT_EQ(jumped, (std::vector<int>{1, 3, 1, 1}));
    EXPECT_TRUE(jumps->stopped);
}

// A clip that says it is idle must stay as it is however long it is ticked:
// the frame loop sleeps through such ticks.
TEST(OClip, BusyExactlyWhileATickCouldChangeIt) {
    struct Case {
        const char* name;
        std::vector<std::array<int, 3>> actions;
        bool busyForEver;
    };
    const Case cases[] = {
        {"loops", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, true},
        {"holds", {{0, 0, 0}, {kFrameHold, 0, 0}, {0, 0, 0}}, false},
        {"jumps and holds", {{kFrameJumpHold, 2, 0}, {0, 0, 0}, {0, 0, 0}}, false},
        {"one frame", {{0, 0, 0}}, false},
        {"events", {{kFrameEvent, 1, 1}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = FourFrames(c.actions);
        // The clip is ticked up to 10 times while it reports busy. Looping and event clips stay
        // busy for ever.
        for (int tick = 0; tick < 10 && clip->IsBusy(); ++tick) {
            clip->Animate(100);
        }
        EXPECT_EQ(clip->IsBusy(), c.busyForEver);
        if (!clip->IsBusy()) {
            // FrameKey must match before and after ten more ticks.
            const int frame = clip->FrameKey();
            for (int tick = 0; tick < 10; ++tick) {
                clip->Animate(100);
            }
            EXPECT_EQ(clip->FrameKey(), frame);
            EXPECT_FALSE(clip->IsBusy());
        }
    }
    auto still = FourFrames({{0, 0, 0}});
    // A positive lifetime keeps a one-frame clip busy, and so does a velocity while the clip moves
    // itself.
    still->lifetime = 150;
    EXPECT_TRUE(still->IsBusy());
    still->lifetime = -1;
    still->vx = 0.5;
    EXPECT_TRUE(still->IsBusy());
    still->moving = false; // someone else moves it
    EXPECT_FALSE(still->IsBusy());
}

class EventClip : public OClip {
public:
    using OClip::OClip;
    // Each event is recorded as a * 10 + b, so arguments 4 and 2 give 42.
    void OnFrameEvent(int a, int b) override { events.push_back(a * 10 + b); }
    std::vector<int> events;
};

TEST(OClip, EventsCallbacksLifetimeAndArea) {
    auto source = FourFrames({{kFrameEvent, 4, 2}, {0, 0, 0}});
    EventClip clip;
    // CopyFrom shares the source's pixels instead of loading its own.
    clip.CopyFrom(*source);
    EXPECT_EQ(clip.Frames()[0]->PixelPointer(), source->Frames()[0]->PixelPointer());
    int changes = 0;
    // frameCallback runs once for the single frame change.
    clip.frameCallback = [&changes](OClip&) { ++changes; };
    clip.Animate(100);
    EXPECT_EQ(clip.events, (std::vector<int>{42}));
    EXPECT_EQ(clip.currentFrame, 1);
    EXPECT_EQ(changes, 1);

    clip.lifetime = 150;
    // Lifetime counts down by the time ticked, from 150 to 50, and then stops at 0 rather than
    // going to -50.
    clip.Animate(100);
    EXPECT_EQ(clip.lifetime, 50);
    clip.Animate(100);
    EXPECT_EQ(clip.lifetime, 0);

    clip.lifetime = -1;
    // The area spans 0 to 100 both ways. At x 50 the 1-pixel frame is inside, so lifetime stays
    // -1.
    clip.areaCheck = true;
    clip.areaMinX = 0, clip.areaMaxX = 100, clip.areaMinY = 0, clip.areaMaxY = 100;
    clip.x = 50, clip.y = 50;
    clip.Animate(1);
    EXPECT_EQ(clip.lifetime, -1);
    clip.x = 100; // its right edge is past the area
    clip.Animate(1);
    // At x 100, the right edge of 101 passes areaMaxX 100, so lifetime drops to 0.
    EXPECT_EQ(clip.lifetime, 0);
}

TEST(OClip, SequencesSwitchThroughTheParent) {
    ClpFile file;
    file.images = {Solid(1, 1, 0xFF0000, 0xFF0000), Solid(2, 1, 0x00FF00, 0x00FF00)};
    // Sequence 0 jumps to frame 0 of sequence 1 after its first frame.
    file.sequences = {{{0, 0, 0, 1, kFrameJump, 0, 1}},
                      {{0, 0, 1, 1, 0, 0, 0}, {0, 0, 0, 1, 0, 0, 0}}};
    OClip clip;
    ASSERT_TRUE(clip.LoadFromMemory(WriteClp(file)));
    // In each frame, the third field picks the image.
    ASSERT_EQ(clip.sequenceCount, 2);
    clip.SetFrame(0, 0);
    EXPECT_EQ(clip.Layer(0)->Width(), 1);
    // The jump in sequence 0 has arguments frame 0 and sequence 1. After one tick sequence 1 is
    // current, and its frame 0 shows the 2-wide image, which also sets width to 2.
    clip.Animate(100);
    EXPECT_EQ(clip.currentSequence, 1);
    EXPECT_EQ(clip.Layer(0)->Width(), 2);
    EXPECT_EQ(clip.width, 2);

    OClip copy(clip);
    EXPECT_EQ(copy.sequenceCount, 2);
    // The copy's sub clips name the copy as their parent, not the original.
    EXPECT_EQ(copy.SubClips()[1]->Parent(), &copy);
    // Frame 1 of sequence 1 uses image 0, which is 1 wide.
    copy.SetFrame(1, 1);
    EXPECT_EQ(copy.Layer(0)->Width(), 1);
    copy.SetFrame(0, 7); // out of range: sequence 0
    EXPECT_EQ(copy.currentSequence, 0);
}

} // namespace
} // namespace pelloria
