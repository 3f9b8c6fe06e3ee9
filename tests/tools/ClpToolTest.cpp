/*
 * Tests of the clp tool that go through RunClpTool with argument vectors and capture its standard
 * output and error. SetUp writes ball.clp into a folder of its own. The file holds a 3x2 raw image
 * with a mask, a 16x8 jpeg image, and one sequence of two frames. Run clears both streams before
 * each call, so every check sees only the latest command's output. The tests cover info, an
 * unpack-pack-unpack round trip, and the exit statuses: 1 for files that cannot be read or
 * written, 2 for an unknown command.
 */
#include "tools/clp/ClpTool.h"

#include "engine/ClpFile.h"
#include "platform/PngCodec.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <unistd.h>

namespace pelloria {
namespace {

namespace fs = std::filesystem;

class ClpToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        folder_ = fs::temp_directory_path() / ("pelloria-clp-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        ClpFile file;
        ClpImage ball;
        ball.recordWidth = ball.pixels.width = 3;
        ball.recordHeight = ball.pixels.height = 2;
        // 18 bytes: 3 bytes for each of the 3 x 2 pixels.
        ball.pixels.pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
        // One mask byte per pixel, 6 in all.
        ball.mask = {0, 10, 255, 0, 0, 128};
        ClpImage photo;
        photo.recordWidth = photo.pixels.width = 16;
        photo.recordHeight = photo.pixels.height = 8;
        photo.pixels.pixels.assign(16 * 8 * 3, 0x80);
        photo.type = kClpJpeg;
        file.images = {ball, photo};
        // The first frame takes its key colour from the image corner; info prints that key as
        // "corner".
        file.sequences = {{{0, 0, 0, kClpKeyFromCorner, 0, 0, 0}, {5, -2, 1, 0x00FF00, 3, 1, -1}}};
        ASSERT_TRUE(WriteClpFile(Path("ball.clp"), file));
    }
    void TearDown() override { fs::remove_all(folder_); }

    int Run(std::vector<std::string> args) {
        out_.str(""), err_.str("");
        return RunClpTool(args, out_, err_);
    }
    std::string Path(const std::string& name) { return (folder_ / name).string(); }

    fs::path folder_;
    std::ostringstream out_, err_;
};

TEST_F(ClpToolTest, InfoListsHeaderImagesAndFrames) {
    ASSERT_EQ(Run({"info", Path("ball.clp")}), 0) << err_.str();
    // The sheet size 19x8 agrees with the two images side by side, 3 + 16 wide, and the taller
    // one's height of 8.
    EXPECT_EQ(out_.str(), "header: images 2, sequences 1, sheet 19x8\n"
                          "image 0: 3x2 raw mask\n"
                          "image 1: 16x8 jpeg no-mask\n"
                          "frame 0.0: offset 0 0 image 0 key corner action 0 args 0 0\n"
                          "frame 0.1: offset 5 -2 image 1 key 0x00FF00 action 3 args 1 -1\n");
}

TEST_F(ClpToolTest, UnpackPackUnpackKeepsRawPixels) {
    ASSERT_EQ(Run({"unpack", Path("ball.clp"), Path("out")}), 0) << err_.str();
    RgbaImage png;
    ASSERT_TRUE(ReadPng(folder_ / "out" / "image-000.png", png));
    // The first pixel is stored as 1, 2, 3, so its red is the 3.
    EXPECT_EQ(png.pixels[0], 3);       // red of the first pixel (stored blue, green, red)
    // Index 7 is the alpha of the second pixel; its mask byte is 10, so 255 - 10 = 245.
    EXPECT_EQ(png.pixels[4 + 3], 245); // alpha = 255 - mask
    nlohmann::json manifest = nlohmann::json::parse(std::ifstream(folder_ / "out" / "clip.json"));
    EXPECT_EQ(manifest["sheet"], nlohmann::json({19, 8}));
    EXPECT_EQ(manifest["images"][1]["jpeg"], true);
    EXPECT_EQ(manifest["images"][0]["mask"], true);
    // The corner key, read from the first pixel's bytes 1, 2, 3 in blue, green, red order, becomes
    // 0x030201.
    EXPECT_EQ(manifest["sequences"][0][0]["key"], 0x030201); // the corner's colour, as loaded
    EXPECT_EQ(manifest["sequences"][0][1]["x"], 5);

    ASSERT_EQ(Run({"pack", Path("out"), Path("again.clp")}), 0) << err_.str();
    ASSERT_EQ(Run({"unpack", Path("again.clp"), Path("out2")}), 0) << err_.str();
    RgbaImage again;
    ASSERT_TRUE(ReadPng(folder_ / "out2" / "image-000.png", again));
    // Packing and unpacking again must give the same pixels, alpha included.
    EXPECT_EQ(again.pixels, png.pixels);
    ASSERT_EQ(Run({"info", Path("again.clp")}), 0);
    EXPECT_NE(out_.str().find("image 1: 16x8 jpeg no-mask"), std::string::npos) << out_.str();
}

TEST_F(ClpToolTest, RefusedFilesAndMistakes) {
    // A file whose text is not a clp header must be refused with exit status 1, nothing on
    // standard output, and exactly one error line.
    std::ofstream(Path("bad.clp"), std::ios::binary) << "kelmorin clp";
    EXPECT_EQ(Run({"info", Path("bad.clp")}), 1);
    EXPECT_EQ(out_.str(), "");
    const std::string message = err_.str();
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    EXPECT_EQ(Run({"unpack", Path("missing.clp"), Path("x")}), 1);
    EXPECT_EQ(Run({"pack", Path("nothing-here"), Path("x.clp")}), 1);
    fs::create_directories(folder_ / "broken");
    // The manifest's frame names image 3 while the list of images is empty, so pack refuses it.
    std::ofstream(folder_ / "broken" / "clip.json")
        << "{\"images\": [], \"sequences\": [[{\"image\": 3}]]}";
    EXPECT_EQ(Run({"pack", Path("broken"), Path("x.clp")}), 1);
    EXPECT_EQ(Run({"explode"}), 2);
    EXPECT_EQ(Run({"--help"}), 0);
    EXPECT_NE(out_.str().find("unpack FILE DIR"), std::string::npos);
}

} // namespace
} // namespace pelloria
