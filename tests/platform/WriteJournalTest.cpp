/*
 * Tests the journal that replaces a group of files together: each entry gives a file name, its new
 * bytes and a backup name, which may be empty. EncodeJournal and DecodeJournal turn entries into
 * bytes and back; CompleteJournal finishes every write a journal lists and deletes it, or moves a
 * damaged one aside and writes nothing. BackgroundWriter uses such a journal for WriteTogether and
 * none for a lone Write.
 */
#include "platform/WriteJournal.h"
#include "platform/BackgroundWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <unistd.h>

namespace pelloria {
namespace {

namespace fs = std::filesystem;

class WriteJournalTest : public ::testing::Test {
protected:
    // Every test gets its own folder named by process id and test name, emptied first so files
    // from an earlier run cannot pass for results.
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("pelloria-journal-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Reads in binary into a string, so zero bytes inside a file survive the comparison.
    static std::string Raw(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void Put(const fs::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    fs::path folder_;
};

// The second entry's bytes hold a zero, so its length 9 is given outright; its empty backup name
// asks for no backup.
const std::vector<JournalEntry> kTwoFiles = {{"sv.dat", "players with the row", "sv.dat.bak"},
                                             {"sv_ANNA.dat", std::string("game\0over", 9), ""}};

TEST_F(WriteJournalTest, AJournalFinishesItsChangeAndGoes) {
    EXPECT_EQ(DecodeJournal(EncodeJournal(kTwoFiles)), kTwoFiles);
    Put(folder_ / "sv.dat", "players before");
    Put(folder_ / "sv_ANNA.dat", "game on");
    const fs::path journal = folder_ / "sv-journal.dat";
    // No journal yet: nothing to finish and no file touched.
    EXPECT_EQ(CompleteJournal(journal), JournalOutcome::kNone);
    Put(journal, EncodeJournal(kTwoFiles));
    EXPECT_EQ(CompleteJournal(journal), JournalOutcome::kCompleted);
    EXPECT_EQ(Raw(folder_ / "sv.dat"), "players with the row");
    // The backup holds what sv.dat held before it was replaced.
    EXPECT_EQ(Raw(folder_ / "sv.dat.bak"), "players before");
    EXPECT_EQ(Raw(folder_ / "sv_ANNA.dat"), std::string("game\0over", 9));
    EXPECT_FALSE(fs::exists(journal));
    // A second kill while it was being finished: finished again, the same.
    Put(journal, EncodeJournal(kTwoFiles));
    // Running the same journal over files already written gives the same files, so a finish cut
    // short can be run again.
    EXPECT_EQ(CompleteJournal(journal), JournalOutcome::kCompleted);
    EXPECT_EQ(Raw(folder_ / "sv.dat"), "players with the row");
}

// A journal that is cut, flipped or names a file elsewhere writes nothing.
TEST_F(WriteJournalTest, ADamagedOrHostileJournalWritesNothing) {
    const std::string good = EncodeJournal(kTwoFiles);
    std::string flipped = good;
    // One bit flipped in byte 10, which decoding must notice.
    flipped[10] ^= 0x20;
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"cut short", good.substr(0, good.size() - 3)},
        {"a flipped bit", flipped},
        {"a path out of the folder", EncodeJournal({{"../sv.dat", "x", ""}})},
        {"a sub-folder", EncodeJournal({{"save/sv.dat", "x", ""}})},
        {"a backup out of the folder", EncodeJournal({{"sv.dat", "x", "/tmp/sv.dat.bak"}})},
        {"no name", EncodeJournal({{"", "x", ""}})},
        {"not a journal", "Game = {\n}\n"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(DecodeJournal(c.bytes)) << c.what;
        Put(folder_ / "sv.dat", "players before");
        const fs::path journal = folder_ / "sv-journal.dat";
        Put(journal, c.bytes);
        // Each case must be refused by both calls: sv.dat keeps its bytes and the journal is
        // renamed to sv-journal.dat.damaged unchanged.
        EXPECT_EQ(CompleteJournal(journal), JournalOutcome::kDamaged) << c.what;
        EXPECT_EQ(Raw(folder_ / "sv.dat"), "players before") << c.what;
        EXPECT_FALSE(fs::exists(journal)) << c.what;
        EXPECT_EQ(Raw(folder_ / "sv-journal.dat.damaged"), c.bytes) << c.what;
    }
}

// Files written together leave no journal once they are on the disk, and a
// lone file needs none.
TEST_F(WriteJournalTest, TheWriterWritesFilesTogether) {
    const fs::path journal = folder_ / "sv-journal.dat";
    BackgroundWriter writer;
    std::vector<BackgroundWriter::File> files;
    files.push_back({folder_ / "a.dat", "A1", folder_ / "a.dat.bak"});
    // b.dat has an empty backup path, so no backup is made for it.
    files.push_back({folder_ / "b.dat", "B1", {}});
    writer.WriteTogether(journal, std::move(files));
    // A lone write to a.dat queued after the pair; A2 in the end shows the writes run in the order
    // given.
    writer.Write(folder_ / "a.dat", "A2", folder_ / "a.dat.bak");
    // Drain waits for every queued write before the files are checked.
    writer.Drain();
    EXPECT_EQ(Raw(folder_ / "a.dat"), "A2");
    EXPECT_EQ(Raw(folder_ / "b.dat"), "B1");
    EXPECT_FALSE(fs::exists(journal));
    // Each write, joint or lone, must report that it was written.
    for (const BackgroundWriter::Outcome& outcome : writer.TakeOutcomes()) {
        EXPECT_TRUE(outcome.written) << outcome.path;
    }
}

} // namespace
} // namespace pelloria
