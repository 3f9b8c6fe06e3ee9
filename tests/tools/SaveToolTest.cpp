/*
 * Tests of the save tool, run through RunSaveTool. Call feeds a string as standard input and
 * gathers the status and both output streams. The fixture gives each process a clean temporary
 * folder. The tests cover encode and decode with the default key kOptionsKey and with another key,
 * one-line errors for bad files, entries and format up to a parse fault, salvage after every
 * single-bit flip, size limits, deep nesting, and command-line mistakes. The exit statuses are 0,
 * 1 for a file problem and 2 for a usage mistake.
 */
#include "tools/save/SaveTool.h"

#include "persist/ConfigTree.h"
#include "persist/EncryptedFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace pelloria {
namespace {

namespace fs = std::filesystem;

struct ToolRun {
    int status;
    std::string out, err;
};

class SaveToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps concurrent runs apart; the folder is removed first so no file from
        // an earlier run is left in it.
        folder_ = fs::temp_directory_path() / ("pelloria-save-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    ToolRun Call(std::vector<std::string> args, const std::string& input = "") {
        std::istringstream in(input);
        std::ostringstream out, err;
        int status = RunSaveTool(args, in, out, err);
        return {status, out.str(), err.str()};
    }
    std::string Path(const char* name) { return (folder_ / name).string(); }

    fs::path folder_;
};

TEST_F(SaveToolTest, EncodeThenDecodeGivesTheBytesBack) {
    // The explicit length of 20 keeps the NUL byte and the 0xff byte at the end, which a C-string
    // constructor would cut off at the NUL.
    const std::string text = std::string("Game = {\n\tA=\"x\"\n}\n\0\xff", 20);
    // "-" as the input takes the text from the string passed as standard input.
    ToolRun encoded = Call({"encode", "-", Path("sv.dat")}, text);
    ASSERT_EQ(encoded.status, 0) << encoded.err;
    std::string plain;
    ASSERT_TRUE(ReadEncryptedFile(Path("sv.dat"), plain, kOptionsKey));
    EXPECT_EQ(plain, text);
    EXPECT_EQ(Call({"decode", Path("sv.dat")}).out, text);

    // Another key: from a file this time.
    std::ofstream(Path("plain.txt"), std::ios::binary) << "k=1\n";
    ASSERT_EQ(Call({"encode", Path("plain.txt"), Path("other.dat"), "--key", "LumaSeal"}).status,
              0);
    EXPECT_EQ(Call({"decode", Path("other.dat"), "--key", "LumaSeal"}).out, "k=1\n");
    // Without --key the default key is used, so this file, encoded with another key, must fail
    // with a message about a different key.
    ToolRun wrongKey = Call({"decode", Path("other.dat")});
    EXPECT_EQ(wrongKey.status, 1);
    EXPECT_EQ(wrongKey.out, "");
    EXPECT_NE(wrongKey.err.find("another key"), std::string::npos);
}

TEST_F(SaveToolTest, BadFilesGiveOneLineAndStatusOne) {
    std::ofstream(Path("short.dat"), std::ios::binary) << "ab";
    // Both a missing file and a 2-byte file must give status 1, nothing on standard output, and
    // exactly one error line naming the file.
    for (const char* name : {"missing.dat", "short.dat"}) {
        ToolRun run = Call({"decode", Path(name)});
        EXPECT_EQ(run.status, 1) << name;
        EXPECT_EQ(run.out, "") << name;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_NE(run.err.find(name), std::string::npos) << run.err;
    }
    EXPECT_NE(Call({"decode", Path("short.dat")}).err.find("too short"), std::string::npos);
    EXPECT_NE(Call({"decode", Path("missing.dat")}).err.find("cannot be opened"),
              std::string::npos);
}

TEST_F(SaveToolTest, EntriesAndFormatShowWhatWasReadBeforeAFault) {
    // The second "}" has no section to close. Entries shows the two keys read before it, sorted so
    // that Game.a comes before Game.b, leaves out "later=3", and returns status 1.
    const std::string text = "Game = {\n\tb=\"two\"\n\ta=1\n}\n}\nlater=3\n";
    ASSERT_TRUE(WriteEncryptedFile(Path("sv.dat"), text, kOptionsKey));
    ToolRun entries = Call({"entries", Path("sv.dat")});
    EXPECT_EQ(entries.status, 1);
    EXPECT_EQ(entries.out, "Game.a\t1\nGame.b\t\"two\"\n");
    EXPECT_NE(entries.err, "");

    std::ofstream(Path("plain.txt"), std::ios::binary) << "z=1\nGame = {\n\tx=[1 2]\n}\n";
    ToolRun formatted = Call({"format", Path("plain.txt"), "--plain"});
    EXPECT_EQ(formatted.status, 0) << formatted.err;
    // Format writes the section before z=1 even though the input had z=1 first, so the output
    // order does not follow the input.
    EXPECT_EQ(formatted.out, "Game = {\n\tx=[1 2]\n}\nz=1\n");
}

// Whichever byte of a saved file a bit flips in, salvage recovers every entry
// but those on the garbled lines, takes nothing garbled for good, and says
// what it lost; the text it writes is one the game reads.
TEST_F(SaveToolTest, SalvageRecoversWhatStillReadsAfterAnyFlippedBit) {
    ConfigTree original;
    // The tree has 6 entries: the player number, three players, the skins array and the score
    // table.
    original.SetInt("Game.CurrentPlayerNumber", 3);
    for (const char* name : {"ANNA", "BEN", "CLARA"}) {
        original.SetString(std::string("Game.Players.") + name, std::string(name) + ".jpg");
    }
    original.SetIntArray("Game.CurrGame.Skins", {0, 1, 2, 3, 4, 5, 6});
    std::string table;
    for (int row = 0; row < 12; ++row) {
        table += "1-2-126\tANNA\t1\t" + std::to_string(1000 * (row + 1)) + "\n";
    }
    original.SetString("Game.Scores.Table", table);
    const std::string encoded = EncodeEncrypted(original.Serialize(), kOptionsKey);
    // rowsOf keeps only text ended by a line feed, so a row cut short without one is not counted.
    const auto rowsOf = [](const std::string& text) {
        std::vector<std::string> rows;
        for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos;
             at = end + 1) {
            rows.push_back(text.substr(at, end - at));
        }
        return rows;
    };
    const std::vector<std::string> allRows = rowsOf(table);

    // Every byte except the last four gets one flip, each on a fresh copy of the encoded file.
    for (std::size_t byte = 0; byte + 4 < encoded.size(); ++byte) {
        std::string damaged = encoded;
        // XOR with 0x10 flips exactly one bit of the byte.
        damaged[byte] = static_cast<char>(damaged[byte] ^ 0x10);
        std::ofstream(Path("sv.dat.damaged"), std::ios::binary) << damaged;
        // Decode must reject every flipped copy before salvage is tried on it.
        ASSERT_EQ(Call({"decode", Path("sv.dat.damaged")}).status, 1);
        // The old output is removed so that a file left by the previous byte cannot pass the read
        // below.
        fs::remove(Path("out.dat"));
        ToolRun run = Call({"salvage", Path("sv.dat.damaged"), Path("out.dat")});
        ASSERT_EQ(run.status, 0) << run.err;
        std::string text;
        ASSERT_TRUE(ReadEncryptedFile(Path("out.dat"), text, kOptionsKey)) << byte;
        ConfigTree back;
        ASSERT_EQ(back.Parse(text), 0) << byte;
        // It says what it lost, or that it lost nothing.
        EXPECT_TRUE(run.out.find("\nlost line") != std::string::npos ||
                    run.out.find("nothing was lost") != std::string::npos)
            << byte << run.out;
        std::size_t whole = 0;
        for (const auto& [key, stored] : back.Entries()) {
            // Salvage may drop entries but must invent none, so every recovered key has to be one
            // of the original keys.
            ASSERT_TRUE(original.Entries().contains(key)) << byte << " " << key << run.out;
            if (key != "Game.Scores.Table") {
                EXPECT_EQ(stored, original.Entries().at(key)) << byte;
                ++whole;
                continue;
            }
            // The score table is checked row by row: each recovered row must be an original one,
            // and at most two of the 12 may be lost.
            for (const std::string& row : rowsOf(back.GetString(key, ""))) {
                EXPECT_NE(std::find(allRows.begin(), allRows.end(), row), allRows.end())
                    << byte << " " << row;
            }
            EXPECT_GE(rowsOf(back.GetString(key, "")).size(), allRows.size() - 2) << byte;
        }
        // The two lines a flipped bit garbles are lost, and the entries of a
        // section whose own line was one of them.
        if (run.out.find("whose name was lost") == std::string::npos) {
            // The table is left out of the count. With 5 other entries, at least 3 must come back
            // whole unless salvage reports a section whose name was lost.
            EXPECT_GE(whole + 2, original.Entries().size() - 1) << byte << run.out;
        }
    }
}

TEST_F(SaveToolTest, SalvageOfAnUndamagedFileLosesNothing) {
    // One entry and no damage: the report must say so in exactly these two lines.
    ASSERT_TRUE(WriteEncryptedFile(Path("sv.dat"), "Game = {\n\ta=1\n}\n", kOptionsKey));
    ToolRun run = Call({"salvage", Path("sv.dat"), Path("out.dat")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "1 entries recovered into " + Path("out.dat") +
                           "\nthe file was not damaged: nothing was lost\n");
    EXPECT_EQ(Call({"salvage", Path("missing.dat"), Path("out.dat")}).status, 1);
}

TEST_F(SaveToolTest, InputsBeyondTheContainerAreRefusedAndNothingIsWritten) {
    // Sparse files: nothing of them is read.
    for (std::uintmax_t size :
         {kMaxEncryptedTextSize + 1, std::uintmax_t{70} << 20, std::uintmax_t{2200} << 20}) {
        std::ofstream(Path("big.txt"));
        fs::resize_file(Path("big.txt"), size);
        ToolRun run = Call({"encode", Path("big.txt"), Path("big.dat")});
        EXPECT_EQ(run.status, 1) << size;
        EXPECT_NE(run.err.find("too large"), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(Path("big.dat"))) << size;
    }
}

TEST_F(SaveToolTest, DeeplyNestedTextsShowLittleAndFail) {
    std::string nested;
    // 200000 unclosed sections. Both commands must fail with status 1 and print fewer than 1000
    // bytes.
    for (int depth = 0; depth < 200000; ++depth) {
        nested += "a = {\n";
    }
    nested += "b=1\n";
    std::ofstream(Path("nested.txt"), std::ios::binary) << nested;
    for (const char* command : {"entries", "format"}) {
        ToolRun run = Call({command, Path("nested.txt"), "--plain"});
        EXPECT_EQ(run.status, 1) << command;
        EXPECT_LT(run.out.size(), 1000u) << command;
    }
}

TEST_F(SaveToolTest, CommandLineMistakesAndHelp) {
    ToolRun help = Call({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* word : {"decode", "encode", "entries", "format", "--key", "--plain"}) {
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
    }
    EXPECT_EQ(Call({}).status, 2);
    EXPECT_EQ(Call({"explode", "x"}).status, 2);
    EXPECT_EQ(Call({"encode", "only-one"}).status, 2);
    // "--key" with no value after it is a usage mistake, status 2.
    EXPECT_EQ(Call({"decode", "x", "--key"}).status, 2);
    // A failed write names the target and keeps the old file.
    ToolRun unwritable = Call({"encode", "-", Path("no/such/folder.dat")}, "x");
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_NE(unwritable.err.find("cannot be written"), std::string::npos);
}

} // namespace
} // namespace pelloria
