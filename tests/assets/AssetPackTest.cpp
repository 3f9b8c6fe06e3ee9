/*
 * Checks the generated asset pack by writing it once for the whole suite into a temporary folder
 * and reading the files back with the loaders the game uses: OClip for sprite files, OBitmap for
 * JPEG photos and ReadCanonicalWav for sounds. The fixture's two statics are shared by all its
 * tests. folder_ is where the pack lies. written_ is the list of names WriteAssetPack returned,
 * which drives the sprite sweep and the repeat-write comparison. The last test, outside the
 * fixture, checks how FittedSize reports words through the SmallWords and UnfitWords lists, and
 * clears both before and after each case.
 */
#include "assets/AssetPack.h"
#include "assets/Canvas.h"
#include "assets/WordFit.h"
#include "engine/OClip.h"
#include "engine/WavFile.h"
#include "packnames/AssetNames.h"
#include "platform/AudioDevice.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace pelloria {
namespace {

namespace fs = std::filesystem;
namespace names = assetnames;

// Returns the whole file as bytes; a file that cannot be opened yields an empty vector.
std::vector<std::uint8_t> Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Fills a printf pattern with one number, so Format("clp/%d.clp", 17) gives "clp/17.clp"; snprintf
// cuts off output past 63 characters.
std::string Format(const char* pattern, int number) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, number);
    return text;
}

class AssetPackTest : public ::testing::Test {
protected:
    // Runs once, before the fixture's first test. The process id in the folder name keeps
    // concurrent runs apart, and remove_all clears anything left by an earlier run with the same
    // id before the pack is written. An empty name list counts as failure and prints the error
    // WriteAssetPack gave.
    static void SetUpTestSuite() {
        folder_ = fs::temp_directory_path() / ("pelloria-pack-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        std::string error;
        written_ = assets::WriteAssetPack(folder_, {}, &error);
        ASSERT_FALSE(written_.empty()) << error;
    }
    // Runs once after the last test: removes the pack and calls ReleaseDrawingCaches so those
    // caches do not outlive the suite.
    static void TearDownTestSuite() {
        fs::remove_all(folder_);
        assets::ReleaseDrawingCaches();
    }

    static fs::path folder_;
    // Names are relative to folder_, in the order WriteAssetPack returned them;
    // TheSameBytesEveryTime compares that order as well as the contents.
    static std::vector<std::string> written_;
};

fs::path AssetPackTest::folder_;
std::vector<std::string> AssetPackTest::written_;

// Loads every .clp name in the written list. The count must reach a fixed lower bound, so a pack
// with fewer sprite files fails while extra ones pass.
TEST_F(AssetPackTest, EverySpriteFileLoadsAsTheGameLoadsIt) {
    int sprites = 0;
    for (const std::string& name : written_) {
        if (name.ends_with(".clp")) {
            OClip clip;
            EXPECT_TRUE(clip.Load(folder_ / name)) << name;
            ++sprites;
        }
    }
    EXPECT_GE(sprites, 2 * names::kBallColours + 2 * 7 + 1 + 3);
}

TEST_F(AssetPackTest, TheGameScreensPictures) {
    OClip backdrop;
    ASSERT_TRUE(backdrop.Load(folder_ / names::kBackdropFile));
    EXPECT_EQ(backdrop.width, 800);
    EXPECT_EQ(backdrop.height, 600);
    // Font files 0 to 2 must each hold kFontPictures frames.
    for (int font = 0; font < 3; ++font) {
        OClip letters;
        ASSERT_TRUE(letters.Load(folder_ / Format(names::kFontFile, font)));
        EXPECT_EQ(letters.frameCount, names::kFontPictures);
    }
    for (int picture : {names::kPauseSign, names::kStrategyTitle, names::kArcadeTitle,
                        names::kMarathonTitle, names::kSniperTitle, names::kScoreDigits}) {
        OClip clip;
        EXPECT_TRUE(clip.Load(folder_ / Format(names::kGeneralFile, picture))) << picture;
    }
    OClip button;
    ASSERT_TRUE(button.Load(folder_ / Format(names::kButtonFile, names::kButtonNewGame)));
    EXPECT_EQ(button.sequenceCount, 3); // normal, pressed, highlighted
}

// Every sprite file resource loading reads, in its order; one missing or
// refused would stop the game at start.
TEST_F(AssetPackTest, EveryFileTheGameLoadsIsThereAndLoads) {
    // The paths are spelled out here rather than taken from the names header, so a file the pack
    // names differently fails this test. Ranges are inclusive: 3 alphabet files, 8 ball indices
    // with a plain and a "d" file each, 7 skin indices with a plain and an "s" file each, 43
    // numbered files, and buttons 0 to kLastButton.
    std::vector<std::string> files;
    for (int i = 0; i <= 2; ++i) {
        files.push_back(Format("clp/alphabet/%d.clp", i));
    }
    for (int i = 0; i <= 7; ++i) {
        files.push_back(Format("clp/ball/%dd.clp", i));
        files.push_back(Format("clp/ball/%d.clp", i));
    }
    for (int i = 0; i <= 6; ++i) {
        files.push_back(Format("clp/skins/%d.clp", i));
        files.push_back(Format("clp/skins/%ds.clp", i));
    }
    files.push_back("clp/mainwnd/0.clp");
    for (int i = 0; i <= 42; ++i) {
        files.push_back(Format("clp/%d.clp", i));
    }
    for (int i = 0; i <= names::kLastButton; ++i) {
        files.push_back(Format("clp/buttons/%d.clp", i));
    }
    for (const char* other :
         {"clp/intro.clp", "clp/t_up.clp", "clp/t_down.clp", "clp/t_beg.clp", "clp/t_pol.clp"}) {
        files.push_back(other);
    }
    // Uses EXPECT rather than ASSERT, so one run lists every missing file and not only the first.
    for (const std::string& file : files) {
        OClip clip;
        EXPECT_TRUE(clip.Load(folder_ / file)) << file;
    }
    OClip intro;
    ASSERT_TRUE(intro.Load(folder_ / "clp/intro.clp"));
    EXPECT_EQ(intro.width, 400);
    // Four pictures, 17 to 20 inclusive, each 160 by 160.
    for (int mode = 17; mode <= 20; ++mode) { // the menu's mode pictures
        OClip picture;
        ASSERT_TRUE(picture.Load(folder_ / Format("clp/%d.clp", mode)));
        EXPECT_EQ(picture.width, 160);
        EXPECT_EQ(picture.height, 160);
    }
    OClip box;
    ASSERT_TRUE(box.Load(folder_ / "clp/22.clp"));
    EXPECT_EQ(box.sequenceCount, 6); // six looks of a check box

    // The help window's scroll bar: a knob that fits the column and travels
    // in a groove as long as the track.
    OClip thumb, groove;
    ASSERT_TRUE(thumb.Load(folder_ / names::kScrollTopFile));
    ASSERT_TRUE(groove.Load(folder_ / names::kScrollBottomFile));
    EXPECT_EQ(thumb.width, names::kScrollColumnWidth);
    EXPECT_LT(thumb.height, names::kScrollGrooveHeight / 4);
    EXPECT_EQ(groove.width, names::kScrollColumnWidth);
    EXPECT_EQ(groove.height, names::kScrollGrooveHeight);
    for (const OClip* part : {&thumb, &groove}) {
        // Only the first frame of each part is checked. In these masks a value near 255 is clear
        // and a low value is drawn, which the corner and middle checks rely on.
        const OBitmap& picture = *part->Frames()[0];
        ASSERT_NE(picture.Mask(), nullptr);
        EXPECT_GT(picture.Mask()[0], 250); // rounded: the corner is clear
        // Row-major index of the centre pixel; for a 16 by 64 picture it is 32 * 16 + 8 = 520.
        const int middle = (picture.Height() / 2) * picture.Width() + picture.Width() / 2;
        EXPECT_LT(picture.Mask()[middle], 255); // something is drawn in the middle
    }
}

TEST_F(AssetPackTest, BallsGrowToTheirFullFrameAndHaveTheRocketSequence) {
    for (int id = 0; id < names::kBallColours; ++id) {
        OClip ball;
        ASSERT_TRUE(ball.Load(folder_ / Format(names::kBallFile, id)));
        // The rocket sequence index must exist, so every ball has at least that many sequences
        // plus one.
        ASSERT_GT(ball.sequenceCount, names::kBallRocketSequence);
        const OClip& grow = *ball.SubClips()[names::kBallGrowSequence];
        // There is one frame per growth step up to and including the full one, so the full frame
        // is the last of the sequence.
        ASSERT_EQ(grow.frameCount, names::kBallFullFrame + 1);
        const OBitmap& full = *grow.Frames()[names::kBallFullFrame];
        EXPECT_EQ(full.frameAction, kFrameHold); // a grown ball stays whole
        EXPECT_EQ(full.Width(), 32);
        ASSERT_NE(full.Mask(), nullptr);
        // Index 16 * 32 + 16 = 528 is pixel (16, 16), the centre of a 32-pixel-wide frame.
        EXPECT_LT(full.Mask()[16 * 32 + 16], 10); // the middle is solid
        EXPECT_GT(full.Mask()[0], 250);           // the corner is clear
        // Each growth frame covers more than the one before.
        int previous = -1;
        // Counts pixels with a mask below 128 as opaque over the first 32 by 32 of each frame. The
        // count may stay level but never drop, and previous starts at -1 so the first frame always
        // passes.
        for (const auto& frame : grow.Frames()) {
            int opaque = 0;
            for (int i = 0; i < 32 * 32; ++i) {
                opaque += frame->Mask()[i] < 128;
            }
            EXPECT_GE(opaque, previous);
            previous = opaque;
        }

        OClip particle;
        ASSERT_TRUE(particle.Load(folder_ / Format(names::kParticleFile, id)));
        EXPECT_EQ(particle.frameCount, names::kParticleFrames);
        EXPECT_NE(particle.Frames()[0]->Mask(), nullptr); // drawn sub-pixel: needs a mask
    }
    OClip skin;
    ASSERT_TRUE(skin.Load(folder_ / Format(names::kSkinFile, names::kBlue)));
    EXPECT_EQ(skin.frameCount, names::kSkinCount);
}

TEST_F(AssetPackTest, SoundsMusicAndPhotographs) {
    for (int number = 0; number < 10; ++number) {
        const auto wav = Read(folder_ / ("wav/" + std::to_string(number) + ".wav"));
        auto format = ReadCanonicalWav(wav);
        ASSERT_TRUE(format) << number;
        EXPECT_EQ(format->bitsPerSample, 16);
        // Format tag 1 is uncompressed PCM in the WAV format.
        EXPECT_EQ(format->formatTag, 1);
    }
    EXPECT_TRUE(ReadCanonicalWav(Read(folder_ / names::kWarningSound)));
    int pieces = 0;
    for (const auto& entry : fs::directory_iterator(folder_ / "music")) {
        if (entry.path().extension() != names::kMusicExtension) {
            continue;
        }
        const auto midi = Read(entry.path());
        // Every Standard MIDI File starts with the "MThd" header chunk; files with other
        // extensions in the folder were skipped above.
        EXPECT_EQ(std::string(midi.begin(), midi.begin() + 4), "MThd");
        ++pieces;
    }
    EXPECT_GE(pieces, 4);
    // The pieces' instruments, a small part of the installed font.
    if (const std::string font = AudioDevice::SystemSoundFont(); !font.empty()) {
        const auto instruments = Read(folder_ / names::kInstrumentsFile);
        // Bytes 8 to 11 hold the RIFF form type, "sfbk" for a SoundFont 2 file, so the file needs
        // at least 12 bytes before that slice is taken.
        ASSERT_GT(instruments.size(), 12u);
        EXPECT_EQ(std::string(instruments.begin() + 8, instruments.begin() + 12), "sfbk");
        // The instruments file must be smaller than a third of the installed font.
        EXPECT_LT(instruments.size() * 3, fs::file_size(font));
    }
    for (const char* photo : {"noname.jpg", "01.jpg", "09.jpg", "21.jpg", "25.jpg", "28.jpg"}) {
        OBitmap picture;
        EXPECT_TRUE(picture.LoadJpegFile(folder_ / "PHOTO" / photo)) << photo;
        EXPECT_EQ(picture.Width(), 216);
    }
    // Counts every entry of the folder, not only the six photos named above.
    EXPECT_GE(std::distance(fs::directory_iterator(folder_ / "PHOTO"), {}), 12);
}

// Writes the pack a second time into a sibling folder. It requires the same names in the same
// order and identical bytes in each file, so nothing that differs between the two writes, the
// folder included, may reach the output.
TEST_F(AssetPackTest, TheSameBytesEveryTime) {
    const fs::path again = folder_.string() + "-again";
    std::string error;
    const auto second = assets::WriteAssetPack(again, {}, &error);
    ASSERT_EQ(second, written_);
    for (const std::string& name : written_) {
        EXPECT_EQ(Read(folder_ / name), Read(again / name)) << name;
    }
    fs::remove_all(again);
}

// FittedSize may only shrink a word. It adds the word to UnfitWords when it would need more
// shrinking than allowed, and to SmallWords when the size ends up under the readable limit the
// case comments give. A maxWidth of 0 is the unbounded case.
TEST(WordFit, WordsShrinkToFitButNotPastReadingOnAHandheld) {
    using assets::FittedSize, assets::SmallWords, assets::UnfitWords;
    // The canvas is only handed to FittedSize, through *canvas.
    assets::Canvas canvas(10, 10);
    const struct {
        const char* word;
        double size, maxWidth;
        bool unfit, small;
    } cases[] = {
        {"REPLAY", 12, 0, false, false}, // no bound
        {"REPLAY", 12, 1000, false, false},
        {"REPLAY", 8, 1000, false, true}, // drawn too small from the start
        {"REPLAY", 12, 30, false, true},  // shrunk under 9 pixels
        {"REPLAY", 30, 80, false, false}, // shrunk, still large
        {"REPLAY", 30, 10, true, false},  // would need more than the shrinking allowed
    };
    // Both lists are global and accumulate, so each case starts from empty ones.
    for (const auto& c : cases) {
        UnfitWords().clear();
        SmallWords().clear();
        const double size = FittedSize(*canvas, c.word, c.size, c.maxWidth);
        EXPECT_LE(size, c.size);
        EXPECT_EQ(!UnfitWords().empty(), c.unfit) << c.size << " in " << c.maxWidth;
        EXPECT_EQ(!SmallWords().empty(), c.small) << c.size << " in " << c.maxWidth;
    }
    // Left empty so no later test finds these words in them.
    UnfitWords().clear();
    SmallWords().clear();
}

} // namespace
} // namespace pelloria
