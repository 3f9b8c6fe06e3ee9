#include "platform/FollowedFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace pelloria {
namespace {

namespace fs = std::filesystem;

class FollowedFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = fs::temp_directory_path() /
                ("pelloria-follow-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove(path_);
    }
    void TearDown() override { fs::remove(path_); }
    void Append(const std::string& text) {
        std::ofstream(path_, std::ios::binary | std::ios::app) << text;
    }
    using Lines = std::vector<std::string>;

    fs::path path_;
};

TEST_F(FollowedFileTest, LinesCountOnceTheyHaveTheirEnd) {
    FollowedFile file(path_);
    EXPECT_TRUE(file.Read().lines.empty()) << "no file yet";
    Append("press a\nrelea");
    EXPECT_EQ(file.Read().lines, (Lines{"press a"}));
    Append("se a\n");
    EXPECT_EQ(file.Read().lines, (Lines{"release a"}));
    EXPECT_TRUE(file.Read().lines.empty());
}

// A file deleted and made again, or replaced by a rename, is read from its
// own start; so is one cut shorter than what was read.
TEST_F(FollowedFileTest, AReplacedFileIsFollowed) {
    FollowedFile file(path_);
    Append("press a\n");
    EXPECT_EQ(file.Read().lines, (Lines{"press a"}));
    fs::remove(path_);
    EXPECT_TRUE(file.Read().lines.empty());
    Append("press b\n");
    EXPECT_EQ(file.Read().lines, (Lines{"press b"}));
    const fs::path other = path_.string() + ".new";
    std::ofstream(other) << "press x\npress y\n";
    fs::rename(other, path_);
    file.Read();
    EXPECT_EQ(file.Read().lines, (Lines{"press x", "press y"}));
    std::ofstream(path_, std::ios::trunc) << "a\n";
    file.Read();
    EXPECT_EQ(file.Read().lines, (Lines{"a"}));
}

// A line over the cap is skipped whole, the next one read; an endless file
// without line ends is read a bounded piece at a time.
TEST_F(FollowedFileTest, LongLinesAreSkippedAndAnEndlessFileCostsLittle) {
    FollowedFile file(path_, 16);
    Append(std::string(40, 'z') + "\npress a\n" + std::string(16, 'y') + "\n");
    const FollowedFile::Lines read = file.Read();
    EXPECT_EQ(read.lines, (Lines{"press a", std::string(16, 'y')}));
    EXPECT_EQ(read.skipped, 1);
    FollowedFile zeros("/dev/zero");
    int skipped = 0;
    for (int call = 0; call < 100; ++call) {
        const FollowedFile::Lines more = zeros.Read();
        EXPECT_TRUE(more.lines.empty());
        skipped += more.skipped;
    }
    EXPECT_EQ(skipped, 1) << "one endless line, told once";
}

} // namespace
} // namespace pelloria
