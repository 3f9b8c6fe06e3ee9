/*
 * Checks the enciphered container, in which text is cut into 8-byte DES blocks, the last one
 * ending in a count of its text bytes, followed by a 4-byte CRC-32 of the text. WriteEncryptedFile
 * and ReadEncryptedFile wrap EncodeEncrypted and DecodeEncrypted with file handling. The tests
 * also drive the codec directly with damaged or hand-built bytes. The fixture gives each test its
 * own temporary folder so written files, leftovers and file counts can be checked alone. Two tests
 * lower the process file size limit to make a write fail part way and show the earlier file
 * survives.
 */
#include "persist/EncryptedFile.h"

#include "platform/Crc32.h"
#include "platform/Des.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <sys/resource.h>

namespace pelloria {
namespace {

namespace fs = std::filesystem;

class EncryptedFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep runs and tests from sharing a folder; removing it
        // first clears whatever an interrupted earlier run left there.
        folder_ = fs::temp_directory_path() /
                  ("pelloria-enc-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string ReadRaw(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void WriteRaw(const fs::path& path, const std::string& bytes) {
        // The temporary stream is flushed and closed at the end of the statement, before anything
        // reads the file back.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::size_t FilesInFolder() {
        // Counts every entry, so a temporary file left by a write would show.
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder_), {}));
    }

    fs::path folder_;
};

TEST_F(EncryptedFileTest, RoundTripsAndSizesFollowTheBlockCount) {
    struct Case {
        std::size_t plainLength, fileSize;
    };
    // Sizes are 8 bytes per block plus 4 checksum bytes, with one block more than the whole blocks
    // of text because the last carries the count: 9 bytes take 9 / 8 + 1 = 2 blocks, 16 + 4 = 20;
    // 4000 bytes take 501 blocks, 4008 + 4 = 4012.
    for (Case c : {Case{0, 12}, Case{7, 12}, Case{8, 20}, Case{9, 20}, Case{4000, 4012}}) {
        std::string plain(c.plainLength, '\0');
        for (std::size_t i = 0; i < plain.size(); ++i) {
            // A varied pattern with zero bytes in it, so a codec that stopped at a zero byte or
            // lost bytes would fail.
            plain[i] = static_cast<char>(i * 7 + 3);
        }
        const fs::path path = folder_ / "sv.dat";
        ASSERT_TRUE(WriteEncryptedFile(path, plain, kOptionsKey));
        EXPECT_EQ(fs::file_size(path), c.fileSize) << c.plainLength;
        // Starts non-empty so the check shows the read replaces the output rather than appending
        // to it.
        std::string back = "old";
        ASSERT_TRUE(ReadEncryptedFile(path, back, kOptionsKey)) << c.plainLength;
        EXPECT_EQ(back, plain);
    }
    // An empty text carries the checksum of no bytes, 0.
    WriteEncryptedFile(folder_ / "empty.dat", "", kOptionsKey);
    // After the single 8-byte block come the 4 checksum bytes.
    EXPECT_EQ(ReadRaw(folder_ / "empty.dat").substr(8), std::string(4, '\0'));
    EXPECT_EQ(FilesInFolder(), 2u); // no temporary files left behind
}

TEST_F(EncryptedFileTest, FillerDiffersBetweenWritesButTheTextDoesNot) {
    const fs::path path = folder_ / "a.dat";
    std::string first, second;
    ASSERT_TRUE(WriteEncryptedFile(path, "abc", kOptionsKey));
    first = ReadRaw(path);
    ASSERT_TRUE(WriteEncryptedFile(path, "abc", kOptionsKey));
    second = ReadRaw(path);
    // The whole files differ because the filler inside the block is new on each write.
    EXPECT_NE(first, second);
    EXPECT_EQ(first.substr(8), second.substr(8)); // the same checksum
}

TEST_F(EncryptedFileTest, EveryDamagedByteOrAWrongKeyIsRefused) {
    const fs::path path = folder_ / "sv.dat";
    const std::string plain = "Game = {\n\tOptions = {\n\t\tLevel=2\n\t}\n}\n";
    ASSERT_GE(plain.size() % 8, 3u); // the last block holds text, so any change shows
    ASSERT_TRUE(WriteEncryptedFile(path, plain, kOptionsKey));
    const std::string good = ReadRaw(path);
    for (std::size_t at = 0; at < good.size(); ++at) {
        std::string damaged = good;
        // Each byte in turn, block and checksum alike, gets one bit flipped.
        damaged[at] = static_cast<char>(damaged[at] ^ 0x40);
        std::string out = "untouched";
        ContainerStatus status = DecodeEncrypted(damaged, out, kOptionsKey);
        EXPECT_NE(status, ContainerStatus::kOk) << "byte " << at;
        // A refused decode leaves the output as it was.
        EXPECT_EQ(out, "untouched");
    }
    std::string out;
    // A wrong key is refused just as damage is, and so is a file that does not exist.
    EXPECT_FALSE(ReadEncryptedFile(path, out, "OtherKey"));
    EXPECT_FALSE(ReadEncryptedFile(folder_ / "missing.dat", out, kOptionsKey));
    // Three bytes cannot even hold the checksum.
    EXPECT_EQ(DecodeEncrypted(good.substr(0, 3), out, kOptionsKey), ContainerStatus::kTooShort);
    EXPECT_NE(DecodeEncrypted(good.substr(0, good.size() - 1), out, kOptionsKey),
              ContainerStatus::kOk);
    // A file with no whole block is an empty text when its checksum is 0.
    EXPECT_EQ(DecodeEncrypted(std::string(4, '\0'), out, kOptionsKey), ContainerStatus::kOk);
    EXPECT_EQ(out, "");
    // Four bytes with a checksum other than 0 cannot describe the empty text.
    EXPECT_NE(DecodeEncrypted(std::string("\0\0\0\1", 4), out, kOptionsKey), ContainerStatus::kOk);
}

TEST_F(EncryptedFileTest, OtherFillerBytesReadTheSame) {
    // One block: "abc", four filler bytes and the count 3. Re-encipher it
    // with other filler, as another writer would.
    std::string file = EncodeEncrypted("abc", kOptionsKey);
    // Unpacks the first block most significant byte first, the order the container uses, so the
    // count lands in the lowest byte.
    const DesKey des(kOptionsKey);
    std::uint64_t block = 0;
    for (int i = 0; i < 8; ++i) {
        block = (block << 8) | static_cast<std::uint8_t>(file[i]);
    }
    block = des.Decipher(block);
    ASSERT_EQ(block & 0xFF, 3u);
    // The mask keeps the top three bytes, the text, and the lowest byte, the count, and replaces
    // the middle four filler bytes.
    block = des.Encipher((block & 0xFFFFFF00000000FFull) | 0x0000005A5A5A5A00ull);
    for (int i = 7; i >= 0; --i, block >>= 8) {
        file[i] = static_cast<char>(block & 0xFF);
    }
    std::string out;
    // The checksum covers only the text, so changed filler still decodes.
    ASSERT_EQ(DecodeEncrypted(file, out, kOptionsKey), ContainerStatus::kOk);
    EXPECT_EQ(out, "abc");
}

TEST_F(EncryptedFileTest, AFailedWriteKeepsTheOldFile) {
    const fs::path path = folder_ / "sv_Anna.dat";
    ASSERT_TRUE(WriteEncryptedFile(path, "the only copy", kOptionsKey));
    const std::string before = ReadRaw(path);

    // A disk that fills up in the middle of the write.
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Ignoring SIGXFSZ makes writing past the limit fail with an error instead of ending the
    // process; the limit and handler are put back right after the write.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = old;
    // 64 bytes is far below the 5012 bytes that 5000 bytes of text need: 626 blocks of 8 plus the
    // checksum.
    tiny.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    const bool written = WriteEncryptedFile(path, std::string(5000, 'x'), kOptionsKey);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    // The old file is unchanged and the partial temporary file is gone.
    EXPECT_EQ(ReadRaw(path), before);
    EXPECT_EQ(FilesInFolder(), 1u);

    // A folder that does not exist.
    EXPECT_FALSE(WriteEncryptedFile(folder_ / "nowhere" / "sv.dat", "x", kOptionsKey));

    // A text whose file the reader would refuse as too large.
    const std::string longest(kMaxEncryptedTextSize + 1, 'x');
    // A text one byte over kMaxEncryptedTextSize is refused, and the codec gives an empty result
    // for it; one byte less still encodes within kMaxEncryptedFileSize, so the writer's and
    // reader's limits agree.
    EXPECT_FALSE(WriteEncryptedFile(path, longest, kOptionsKey));
    EXPECT_TRUE(EncodeEncrypted(longest, kOptionsKey).empty());
    EXPECT_LE(EncodeEncrypted(std::string_view(longest).substr(1), kOptionsKey).size(),
              kMaxEncryptedFileSize);
    std::string out;
    // The old file has come through every failed write above.
    ASSERT_TRUE(ReadEncryptedFile(path, out, kOptionsKey));
    EXPECT_EQ(out, "the only copy");
}

TEST_F(EncryptedFileTest, ABlockCountNoWriterProducesIsRefused) {
    // One enciphered block "ABCDEFG" + count, followed by the checksum of
    // the bytes that count would claim (at most the 8 there are).
    auto fileWithCount = [](std::uint8_t count) {
        // Builds the container by hand so the count byte can hold values the encoder never writes.
        const DesKey des(kOptionsKey);
        std::string plain = "ABCDEFG";
        plain += static_cast<char>(count);
        std::uint64_t block = 0;
        for (char c : plain) {
            block = (block << 8) | static_cast<std::uint8_t>(c);
        }
        block = des.Encipher(block);
        std::string file(8, '\0');
        for (int i = 7; i >= 0; --i, block >>= 8) {
            file[i] = static_cast<char>(block & 0xFF);
        }
        // The checksum covers exactly the bytes the count claims, at most the 8 in the block, so
        // any refusal comes from the count itself.
        const std::size_t claimed = std::min<std::size_t>(count, 8);
        std::uint32_t crc = Crc32(reinterpret_cast<const std::uint8_t*>(plain.data()), claimed);
        for (int i = 0; i < 4; ++i) {
            // The checksum is stored least significant byte first.
            file += static_cast<char>(crc >> (8 * i));
        }
        return file;
    };
    std::string out;
    EXPECT_EQ(DecodeEncrypted(fileWithCount(7), out, kOptionsKey), ContainerStatus::kOk);
    EXPECT_EQ(out, "ABCDEFG");
    // A count of 8 or more cannot fit: 8 text bytes and the count byte would need 9 bytes in an
    // 8-byte block.
    for (std::uint8_t count : {8, 9, 200, 255}) {
        EXPECT_EQ(DecodeEncrypted(fileWithCount(count), out, kOptionsKey),
                  ContainerStatus::kBadPadding)
            << int(count);
    }
    // A folder in place of a file reads as unreadable, not as a crash.
    EXPECT_EQ(ReadEncryptedFileStatus(folder_, out, kOptionsKey), ContainerStatus::kUnreadable);
}

} // namespace
} // namespace pelloria
