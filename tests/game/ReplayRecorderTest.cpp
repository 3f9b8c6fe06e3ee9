/*
 * Tests ReplayRecorder against real files in a temporary folder per test. A game's records go into
 * a current-game file under save/, are buffered until a flush, and finishing the game moves that
 * file over the replay file, which is then read back record by record. The fixture makes recorders
 * whose watching callback reads a shared flag, compares raw file bytes with exact expected
 * layouts, and plays a small whole game. The cases cover file naming, byte layout, buffering,
 * refusal of unplayable or foreign files, resuming a saved game against its recorded length or
 * mark, and failing writes simulated with a file size limit or /dev/full.
 */
#include "game/ReplayRecorder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <sys/resource.h>
#include <unistd.h>

namespace pelloria {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

class ReplayRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name make the folder unique, so concurrent test binaries or
        // tests never share files.
        folder_ = fs::temp_directory_path() /
                  ("pelloria-replay-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything left by an earlier run that crashed before TearDown, so every test
        // starts with an empty save/ folder.
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "save");
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::unique_ptr<ReplayRecorder> Recorder(std::string_view record = "GameOrig") {
        // The callback captures `this` and reads watching_ on each call, so setting watching_
        // later changes the behaviour of recorders already made as well as new ones.
        auto recorder = std::make_unique<ReplayRecorder>(folder_, [this] { return watching_; });
        recorder->SetFiles(record, "ANNA");
        return recorder;
    }
    // Reads the whole file as bytes; a missing file yields an empty vector rather than an error.
    static Bytes Raw(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void Put(const fs::path& path, const Bytes& bytes) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    // A whole game: header, the board's colours, a click, one more colour.
    void PlayGame(ReplayRecorder& recorder, int level, int mode, std::uint16_t first) {
        // Closing first discards any recording still open on this recorder, so each call starts a
        // fresh game instead of continuing the last one.
        recorder.CloseRecording();
        recorder.StartRecording(level, mode);
        recorder.RecordColour(first);
        recorder.RecordColour(first + 1);
        recorder.RecordClick(100, 200, false);
        // The flush sits between records so that a game whose bytes reach the file in two writes
        // is also checked.
        recorder.Flush();
        recorder.RecordColour(first + 2);
        // The current-game file is expected to stay and a copy of it to become the replay, as the
        // later rename and equality checks assume.
        recorder.FinishRecording();
    }

    fs::path folder_;
    bool watching_ = false;
};

TEST_F(ReplayRecorderTest, FilesAreNamedAfterRecordAndPlayer) {
    // With no record and player set, both paths fall back to the single file def.dat.
    ReplayRecorder unnamed(folder_);
    EXPECT_EQ(unnamed.CurrentGamePath(), folder_ / "save" / "def.dat");
    EXPECT_EQ(unnamed.ReplayPath(), folder_ / "save" / "def.dat");

    auto named = Recorder("GameSniper");
    EXPECT_EQ(named->CurrentGamePath(), folder_ / "save" / "GameSniper_ANNA_curr.dat");
    EXPECT_EQ(named->ReplayPath(), folder_ / "save" / "GameSniper_ANNA_repl.dat");

    // A name from a hostile player database never leaves save/.
    ReplayRecorder hostile(folder_);
    hostile.SetFiles("GameOrig", "ANNA");
    // A name with path separators is refused, and the paths fall back to def.dat rather than
    // keeping the earlier valid "ANNA" names.
    hostile.SetFiles("GameOrig", "../../etc/x");
    EXPECT_EQ(hostile.CurrentGamePath(), folder_ / "save" / "def.dat");

    // Modes 0 and 3 (Strategy and Marathon) share GameOrig, and any unknown mode, such as -1, also
    // maps to GameOrig.
    const std::pair<int, std::string_view> modes[] = {{0, "GameOrig"},   {1, "GameTime"},
                                                      {2, "GameSniper"}, {3, "GameOrig"},
                                                      {4, "GameVersus"}, {-1, "GameOrig"}};
    for (auto [mode, name] : modes) {
        EXPECT_EQ(RecordNameForMode(mode), name) << mode;
    }
}

TEST_F(ReplayRecorderTest, RecordsAreLittleEndianBehindTheHeader) {
    auto recorder = Recorder("GameTime");
    // The header is 28 bytes: level, mode, the tag, version, seed, origin and day, each integer
    // four bytes little-endian.
    recorder->StartRecording(2, 1, {0x0A0B0C0D, SeedOrigin::kDaily, 20261213}); // "Expert", Arcade
    // Level and mode, the tag and the version, then the seed, its origin and the day.
    const Bytes header = {2, 0, 0,    0,    1,    0,    0, 0, 'P', 'L', 'R',  'V',  3,    0,
                          0, 0, 0x0D, 0x0C, 0x0B, 0x0A, 2, 0, 0,   0,   0x5D, 0x29, 0x35, 0x01};
    EXPECT_EQ(Raw(recorder->CurrentGamePath()), header);
    recorder->RecordColour(0x0102);
    recorder->RecordClick(-2, 0x01020304, false);
    recorder->RecordTimed(kRowsEventX, 3, 0, 5);
    // RecordedLength counts buffered records too: 28 header bytes, a 2-byte colour, an 8-byte
    // click of two int32 values and a 10-byte timed record of two int32 values followed by two
    // single bytes, 48 in all.
    EXPECT_EQ(recorder->RecordedLength(), 28 + 2 + 8 + 10);
    // Before this flush the file holds only the header; records reach the disk only when flushed,
    // finished or when the buffer fills.
    recorder->Flush();
    Bytes expected = header;
    expected.insert(expected.end(), {0x02, 0x01,                         // colour
                                     0xFE, 0xFF, 0xFF, 0xFF, 4, 3, 2, 1, // click
                                     0x0F, 0x27, 0,    0,    3, 0, 0, 0, 0, 5});
    EXPECT_EQ(Raw(recorder->CurrentGamePath()), expected);
}

TEST_F(ReplayRecorderTest, FinishedGamePlaysBackInOrder) {
    auto recorder = Recorder("GameTime");
    recorder->StartRecording(1, 1);
    recorder->RecordColour(4);
    recorder->RecordTimed(300, 200, 5, 6);
    recorder->RecordTimed(kRowsEventX, 1, 0, 5);
    recorder->RecordColour(2);
    recorder->FinishRecording();
    EXPECT_FALSE(recorder->IsRecording());
    // Finishing keeps the current-game file in place; the replay is made from it.
    EXPECT_TRUE(fs::exists(recorder->CurrentGamePath())) << "the current-game file stays";

    ASSERT_TRUE(recorder->OpenReplay());
    // A header compared by level and mode only; the defaulted fields of RecordingHeader are
    // expected to match what StartRecording wrote when no seed was given.
    EXPECT_EQ(recorder->OpenReplayHeader(), (RecordingHeader{1, 1}));
    std::uint16_t colour = 0;
    TimedRecord timed;
    EXPECT_TRUE(recorder->ReadColour(colour));
    EXPECT_EQ(colour, 4);
    EXPECT_TRUE(recorder->ReadTimed(timed));
    EXPECT_EQ(timed, (TimedRecord{300, 200, 5, 6}));
    EXPECT_TRUE(recorder->ReadTimed(timed));
    EXPECT_TRUE(timed.IsRowsEvent());
    EXPECT_EQ(timed.y, 1);
    EXPECT_TRUE(recorder->ReadColour(colour));
    EXPECT_EQ(colour, 2);
    // The end of the file makes every read return false without changing the output.
    EXPECT_FALSE(recorder->ReadColour(colour)) << "end of the recording";
    recorder->CloseReplay();
    // After CloseReplay every read fails, even though records would remain.
    EXPECT_FALSE(recorder->ReadColour(colour));
}

TEST_F(ReplayRecorderTest, FullBufferIsWrittenOutBeforeItOverflows) {
    auto recorder = Recorder();
    recorder->StartRecording(0, 0);
    // Fills the buffer with kBufferSize/2 two-byte colours and then writes 7 more, so exactly one
    // full buffer must spill to disk.
    const int count = static_cast<int>(ReplayRecorder::kBufferSize / kColourRecordSize) + 7;
    for (int i = 0; i < count; ++i) {
        recorder->RecordColour(static_cast<std::uint16_t>(i));
        // At index count-8 the buffer holds exactly kBufferSize bytes; it must not be written
        // until one more record needs room.
        if (i == count - 8) {
            EXPECT_EQ(fs::file_size(recorder->CurrentGamePath()), kRecordingHeaderSize)
                << "a full buffer is not written before it has to be";
        }
    }
    // The spill writes exactly one buffer; the last 7 colours stay buffered until FinishRecording.
    EXPECT_EQ(fs::file_size(recorder->CurrentGamePath()),
              kRecordingHeaderSize + ReplayRecorder::kBufferSize);
    recorder->FinishRecording();
    ASSERT_TRUE(recorder->OpenReplay());
    std::uint16_t colour = 0;
    for (int i = 0; i < count; ++i) {
        ASSERT_TRUE(recorder->ReadColour(colour)) << i;
        ASSERT_EQ(colour, static_cast<std::uint16_t>(i));
    }
    EXPECT_FALSE(recorder->ReadColour(colour));
}

TEST_F(ReplayRecorderTest, NothingIsWrittenWhileWatching) {
    auto recorder = Recorder();
    PlayGame(*recorder, 1, 0, 10);
    const Bytes replay = Raw(recorder->ReplayPath());
    // With the current-game file removed, any write by the watching recorder would show up as a
    // new file.
    fs::remove(recorder->CurrentGamePath());

    watching_ = true;
    auto watched = Recorder();
    PlayGame(*watched, 3, 0, 20);
    EXPECT_FALSE(fs::exists(watched->CurrentGamePath()));
    // The replay from the unwatched game is left byte for byte as it was.
    EXPECT_EQ(Raw(watched->ReplayPath()), replay);
    EXPECT_TRUE(watched->OpenReplay()) << "a replay still plays while watching";
}

TEST_F(ReplayRecorderTest, StrategyAndMarathonShareOneReplay) {
    auto strategy = Recorder();
    PlayGame(*strategy, 1, kStrategy, 10);
    // ReplayInfo reads the header from the replay file when called.
    EXPECT_EQ(strategy->ReplayInfo(), (RecordingHeader{1, kStrategy}));
    auto marathon = Recorder();
    PlayGame(*marathon, 2, kMarathon, 20);
    // The Strategy recorder now reports the Marathon game, because both modes write the same
    // GameOrig replay file.
    EXPECT_EQ(strategy->ReplayInfo(), (RecordingHeader{2, kMarathon}))
        << "the replay holds the mode to play it with";
}

TEST_F(ReplayRecorderTest, ReplayInfoOffersOnlyPlayableHeaders) {
    struct Case {
        const char* what;
        std::string_view record;
        Bytes file;
        bool offered;
    };
    // Old 8-byte headers without the tag are accepted; a header is offered only with a level from
    // 0 to 3, a known mode that belongs to the record's file, and, for Versus, version 2 or later.
    const Case cases[] = {
        {"Expert Arcade", "GameTime", {2, 0, 0, 0, 1, 0, 0, 0}, true},
        {"Marathon in the shared file", "GameOrig", {0, 0, 0, 0, 3, 0, 0, 0, 1, 0}, true},
        {"level 4", "GameOrig", {4, 0, 0, 0, 0, 0, 0, 0}, false},
        {"mode -1", "GameOrig", {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}, false},
        {"header cut short", "GameOrig", {1, 0, 0, 0, 0, 0, 0}, false},
        {"Arcade in the Sniper file", "GameSniper", {0, 0, 0, 0, 1, 0, 0, 0}, false},
        {"Versus", "GameVersus", {3, 0, 0, 0, 4, 0, 0, 0, 'P', 'L', 'R', 'V', 2, 0, 0, 0}, true},
        // Before version 2 a match recorded nothing of the computer's side.
        {"Versus of version 1",
         "GameVersus",
         {3, 0, 0, 0, 4, 0, 0, 0, 'P', 'L', 'R', 'V', 1, 0, 0, 0},
         false},
        {"Versus in the Strategy file",
         "GameOrig",
         {3, 0, 0, 0, 4, 0, 0, 0, 'P', 'L', 'R', 'V', 2, 0, 0, 0},
         false},
        {"mode 5", "GameOrig", {0, 0, 0, 0, 5, 0, 0, 0, 'P', 'L', 'R', 'V', 2, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        auto recorder = Recorder(c.record);
        // Writes the case's bytes straight into the replay path, replacing anything from an
        // earlier case since every case with the same record uses the same file.
        Put(recorder->ReplayPath(), c.file);
        EXPECT_EQ(recorder->ReplayInfo().has_value(), c.offered) << c.what;
        // OpenReplay is expected to accept exactly the files that ReplayInfo offers.
        EXPECT_EQ(recorder->OpenReplay(), c.offered) << c.what;
    }
    fs::remove(Recorder()->ReplayPath());
    // With no replay file at all, nothing is offered.
    EXPECT_FALSE(Recorder()->ReplayInfo());
}

// What `--replay` says of a file it does not play comes from here.
TEST_F(ReplayRecorderTest, ARefusedReplaySaysWhy) {
    const Bytes strategy = {1, 0, 0, 0, 0, 0, 0, 0, 'P', 'L', 'R', 'V', 1, 0, 0, 0};
    Bytes newer = strategy;
    // Byte 12 is the low byte of the version field after the four-byte level, the four-byte mode
    // and the four-byte tag.
    newer[12] = kRecordingVersion + 1;
    Bytes clicks = strategy;
    // Eight kilobytes of zeros and then a single nonzero byte: the check is expected to look past
    // long zero runs and count the file as something to play.
    clicks.resize(clicks.size() + 8192, 0);
    clicks.push_back(1);
    const struct {
        const char* what;
        Bytes file;
        ReplayRefusal refusal;
    } cases[] = {
        {"a recording", strategy, ReplayRefusal::kNone},
        {"a later version", newer, ReplayRefusal::kNewerVersion},
        {"zeros all through", Bytes(1 << 20, 0), ReplayRefusal::kNothingToPlay},
        {"zeros behind a header",
         [&] {
             Bytes zeros = strategy;
             zeros.resize(zeros.size() + 8192, 0);
             return zeros;
         }(),
         ReplayRefusal::kNothingToPlay},
        {"one byte other than zero", clicks, ReplayRefusal::kNone},
        {"no header", Bytes{1, 0, 0}, ReplayRefusal::kNotARecording},
        {"level 9", Bytes{9, 0, 0, 0, 0, 0, 0, 0}, ReplayRefusal::kNotARecording},
    };
    const fs::path file = folder_ / "given.dat";
    for (const auto& c : cases) {
        Put(file, c.file);
        ReplayRecorder recorder(folder_);
        // PlayFile takes an arbitrary path instead of the replay path in save/.
        recorder.PlayFile(file);
        EXPECT_EQ(recorder.WhyNoReplay(), c.refusal) << c.what;
        EXPECT_EQ(recorder.ReplayInfo().has_value(), c.refusal == ReplayRefusal::kNone) << c.what;
    }
    // Larger than any recording, without reading it: a sparse file of 3 GB.
    fs::resize_file(file, 3ull << 30);
    ReplayRecorder recorder(folder_);
    recorder.PlayFile(file);
    EXPECT_EQ(recorder.WhyNoReplay(), ReplayRefusal::kTooLarge);
    fs::remove(file);
    // After the file is gone WhyNoReplay reports kUnreadable, so the reason reflects the file at
    // call time rather than what PlayFile saw earlier.
    EXPECT_EQ(recorder.WhyNoReplay(), ReplayRefusal::kUnreadable);
}

// A full disk (here a file size limit) leaves no empty current-game file
// standing for a recording that is not there.
TEST_F(ReplayRecorderTest, ARecordingWithoutRoomLeavesNoEmptyFile) {
    auto recorder = Recorder("GameSniper");
    rlimit before{};
    ::getrlimit(RLIMIT_FSIZE, &before);
    // With the file size limit at zero, a write raises SIGXFSZ, which would kill the process;
    // ignoring it turns the write into an ordinary error.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit none = before;
    none.rlim_cur = 0;
    ::setrlimit(RLIMIT_FSIZE, &none);
    recorder->StartRecording(0, kSniper);
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(recorder->IsRecording());
    // The failed header write must also remove the file it created, not leave an empty one.
    EXPECT_FALSE(fs::exists(recorder->CurrentGamePath()));
}

// The computer's steps sit among the player's records wherever they
// happened; a reader takes them only where they are, and a colour as large
// as a match's seed is never taken for one.
TEST_F(ReplayRecorderTest, VersusEventsAreFoundAmongThePlayersRecords) {
    auto recorder = Recorder("GameVersus");
    recorder->StartRecording(3, kVersus);
    // 0x7FFF is used so a reader that mistook large colour values for event markers would fail
    // here.
    recorder->RecordColour(0x7FFF); // the seed: the largest colour there is
    recorder->RecordVersusEvent({VersusEventKind::kComputerShoots, 554, 300});
    recorder->RecordColour(2);
    recorder->RecordVersusEvent({VersusEventKind::kComputerTakes, 3, 0});
    recorder->RecordVersusEvent({VersusEventKind::kPlayerTakes, 1, 0});
    recorder->RecordClick(100, 60, false);
    recorder->FinishRecording();

    ASSERT_TRUE(recorder->OpenReplay());
    EXPECT_EQ(recorder->OpenReplayHeader(), (RecordingHeader{3, kVersus, 2}));
    std::uint16_t colour = 0;
    VersusEvent event;
    // TakeVersusEvent only takes an event that is the next record; when the next record is
    // something else it returns false and leaves it for the matching read.
    EXPECT_FALSE(recorder->TakeVersusEvent(event)) << "a colour comes first";
    ASSERT_TRUE(recorder->ReadColour(colour));
    EXPECT_EQ(colour, 0x7FFF);
    ASSERT_TRUE(recorder->TakeVersusEvent(event));
    EXPECT_EQ(event, (VersusEvent{VersusEventKind::kComputerShoots, 554, 300}));
    EXPECT_FALSE(recorder->TakeVersusEvent(event));
    ASSERT_TRUE(recorder->ReadColour(colour));
    EXPECT_EQ(colour, 2);
    ASSERT_TRUE(recorder->TakeVersusEvent(event));
    EXPECT_EQ(event, (VersusEvent{VersusEventKind::kComputerTakes, 3, 0}));
    ASSERT_TRUE(recorder->TakeVersusEvent(event));
    EXPECT_EQ(event, (VersusEvent{VersusEventKind::kPlayerTakes, 1, 0}));
    // Two events in a row are taken one after the other, and the click after them is still there
    // for ReadClick.
    EXPECT_FALSE(recorder->TakeVersusEvent(event)) << "a click is no event";
    ClickRecord click;
    ASSERT_TRUE(recorder->ReadClick(click));
    EXPECT_EQ(click, (ClickRecord{100, 60}));
    EXPECT_FALSE(recorder->TakeVersusEvent(event)) << "at the end";
}

TEST_F(ReplayRecorderTest, CutLastRecordEndsTheRecording) {
    auto recorder = Recorder();
    // An 8-byte level 0, mode 0 header, a colour of 5, then only 7 bytes of a click (10 and a cut
    // 20).
    Put(recorder->ReplayPath(), {0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 10, 0, 0, 0, 20, 0, 0});
    ASSERT_TRUE(recorder->OpenReplay());
    std::uint16_t colour = 0;
    ClickRecord click;
    EXPECT_TRUE(recorder->ReadColour(colour));
    EXPECT_EQ(colour, 5);
    EXPECT_FALSE(recorder->ReadClick(click)) << "7 of the click's 8 bytes";
    // Once a record is found cut, the reader treats the recording as ended rather than rereading
    // the partial bytes as a colour.
    EXPECT_FALSE(recorder->ReadColour(colour)) << "nothing after the cut record";
}

TEST_F(ReplayRecorderTest, RowsEventsStayWithinTheBoard) {
    // Each pair is a recorded y and the y read back: a rows event's y is clamped to 0..16, so
    // 1000000 reads as 16 and -5 as 0.
    const std::pair<std::int32_t, std::int32_t> rows[] = {{2, 2}, {16, 16}, {1000000, 16}, {-5, 0}};
    for (auto [recorded, played] : rows) {
        Bytes file;
        AppendHeader(file, {0, kArcade});
        AppendTimed(file, {kRowsEventX, recorded, 0, 3});
        AppendTimed(file, {300, recorded, 1, 3}); // a click keeps its y
        // FromBytes reads from memory without a file, so the clamp is checked without the
        // recorder's file handling.
        auto reader = ReplayReader::FromBytes(file);
        ASSERT_TRUE(reader);
        TimedRecord timed;
        ASSERT_TRUE(reader->ReadTimed(timed));
        EXPECT_EQ(timed.y, played) << recorded;
        ASSERT_TRUE(reader->ReadTimed(timed));
        // A timed record whose x is not the rows marker keeps its y unchanged, even 1000000.
        EXPECT_EQ(timed.y, recorded);
    }
}

TEST_F(ReplayRecorderTest, ReplayIsRenamedOverNotRewritten) {
    auto recorder = Recorder();
    PlayGame(*recorder, 1, 0, 10);
    const Bytes first = Raw(recorder->ReplayPath());
    // A second name for the old replay shows whether its bytes were touched.
    fs::create_hard_link(recorder->ReplayPath(), folder_ / "old-replay");
    PlayGame(*recorder, 2, 0, 30);
    EXPECT_EQ(Raw(folder_ / "old-replay"), first);
    EXPECT_EQ(Raw(recorder->ReplayPath()), Raw(recorder->CurrentGamePath()));
    EXPECT_NE(Raw(recorder->ReplayPath()), first);
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder_ / "save")) {
        ++files;
    }
    // Two files: the current-game file and the replay.
    EXPECT_EQ(files, 2) << "no temporary file is left beside the replay";
}

TEST_F(ReplayRecorderTest, GameNotFullyRecordedKeepsTheOldReplay) {
    auto recorder = Recorder();
    PlayGame(*recorder, 1, 0, 10);
    const Bytes replay = Raw(recorder->ReplayPath());

    // The disk is full: the header cannot be written.
    fs::remove(recorder->CurrentGamePath());
    // Every write to /dev/full fails for lack of space, so the new recording cannot even write its
    // header.
    fs::create_symlink("/dev/full", recorder->CurrentGamePath());
    auto full = Recorder();
    PlayGame(*full, 2, 0, 40);
    EXPECT_FALSE(full->IsRecording());
    // A game that never got its header written does not replace the previous replay.
    EXPECT_EQ(Raw(recorder->ReplayPath()), replay);
    fs::remove(recorder->CurrentGamePath());

    // A resume without its current-game file records anew, behind a header,
    // and a recording begun mid-game never becomes the replay.
    auto resumed = Recorder();
    // With no current-game file to continue, the recorder writes a fresh header and marks the
    // recording partial.
    resumed->ContinueRecording(1, 0);
    EXPECT_TRUE(resumed->IsRecording());
    EXPECT_TRUE(resumed->RecordedMark().partial);
    resumed->RecordColour(3);
    resumed->FinishRecording();
    Bytes header;
    AppendHeader(header, {1, 0});
    AppendColour(header, 3);
    // The current-game file holds only the fresh header and what was recorded after the resume.
    EXPECT_EQ(Raw(resumed->CurrentGamePath()), header);
    // Because the recording is partial, finishing it leaves the old replay in place.
    EXPECT_EQ(Raw(recorder->ReplayPath()), replay);
}

TEST_F(ReplayRecorderTest, ResumedGameGoesOnWithItsRecording) {
    Bytes expected;
    AppendHeader(expected, {1, 0});
    AppendColour(expected, 7);
    std::int32_t savedLength = 0;
    {
        auto first = Recorder();
        first->StartRecording(1, 0);
        first->RecordColour(7);
        // 30 here: the 28-byte header and one 2-byte colour, the length at the point the game
        // state would be saved.
        savedLength = first->RecordedLength().value();
        first->Flush();
        // The recorder is destroyed at the end of this block without flushing, so this click never
        // reaches the file.
        first->RecordClick(1, 2, false); // shot after the save: not flushed
    }
    EXPECT_EQ(Raw(Recorder()->CurrentGamePath()), expected) << "closing drops unsaved records";

    auto second = Recorder();
    // The saved length tells the recorder where the saved game's records end in the file; records
    // after it are discarded before recording goes on.
    second->ContinueRecording(1, 0, {savedLength, std::nullopt, false});
    ASSERT_TRUE(second->IsRecording());
    second->RecordClick(5, 6, false);
    second->FinishRecording();
    AppendClick(expected, {5, 6});
    // The finished replay is the saved part plus the new click, with nothing of the dropped click.
    EXPECT_EQ(Raw(second->ReplayPath()), expected);
}

TEST_F(ReplayRecorderTest, ResumeMatchesTheSavedGame) {
    struct Case {
        const char* what;
        int level, mode;
        std::optional<std::int32_t> savedLength;
        bool fits; // else the file is kept aside whole and a new one begins
        std::uintmax_t sizeAfter;
    };
    // The file on disk: header (1, 0) and three colours, 34 bytes.
    const Case cases[] = {
        {"same game, length unknown", 1, 0, std::nullopt, true, 34},
        {"saved before the last colour", 1, 0, 32, true, 32},
        {"saved after more than the file holds", 1, 0, 36, false, 28},
        {"saved length inside the header", 1, 0, 20, false, 28},
        {"another skill level", 2, 0, std::nullopt, false, 28},
        {"a Marathon state in the shared file", 1, 3, 34, false, 28},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty save/ folder so a file kept aside by an earlier case does
        // not affect the next.
        fs::remove_all(folder_ / "save");
        fs::create_directories(folder_ / "save");
        auto writer = Recorder();
        writer->StartRecording(1, 0);
        for (std::uint16_t colour : {1, 2, 3}) {
            writer->RecordColour(colour);
        }
        writer->FinishRecording();
        const Bytes before = Raw(writer->CurrentGamePath());
        auto resumed = Recorder();
        resumed->ContinueRecording(c.level, c.mode, {c.savedLength, std::nullopt, false});
        EXPECT_TRUE(resumed->IsRecording()) << c.what;
        EXPECT_EQ(resumed->RecordedMark().partial, !c.fits) << c.what;
        EXPECT_EQ(fs::file_size(resumed->CurrentGamePath()), c.sizeAfter) << c.what;
        // KeptAside gives the path of the moved file, or an empty path when the file was
        // continued.
        EXPECT_EQ(resumed->KeptAside().empty(), c.fits) << c.what;
        if (!c.fits) {
            EXPECT_EQ(Raw(resumed->KeptAside()), before) << c.what;
        }
    }
}

// A crash after a new game had begun its recording, but before the state of
// that game was saved: the saved game is another one, with the same level and
// mode and a shorter recording. Its records must not go on behind the new
// game's, and the new game's file is kept.
TEST_F(ReplayRecorderTest, AnotherGamesRecordingIsKeptAsideNotContinued) {
    ReplayRecorder::Mark saved;
    {
        auto first = Recorder();
        first->StartRecording(1, 0);
        first->RecordColour(7);
        first->RecordClick(10, 20, false);
        // The mark taken here describes a 38-byte recording: header, one colour and one click.
        saved = first->RecordedMark();
        first->Flush();
    }
    auto next = Recorder();
    next->CloseRecording();
    next->StartRecording(1, 0);
    // Six colours make the new game 40 bytes, longer than the saved 38, so a length check alone
    // would accept continuing it.
    for (std::uint16_t colour : {4, 4, 5, 1, 2, 3}) { // longer than the saved game's
        next->RecordColour(colour);
    }
    next->Flush();
    const Bytes nextGame = Raw(next->CurrentGamePath());
    // Destroying the recorder without finishing leaves the flushed file on disk as a crash would.
    next.reset(); // the crash

    auto resumed = Recorder();
    resumed->ContinueRecording(1, 0, saved);
    // The mark identifies the new game's file as another game despite the same level and mode, so
    // it is moved aside whole rather than cut back to 38 bytes.
    ASSERT_FALSE(resumed->KeptAside().empty());
    EXPECT_EQ(Raw(resumed->KeptAside()), nextGame);
    resumed->RecordClick(30, 40, false);
    resumed->Flush();
    Bytes fresh;
    AppendHeader(fresh, {1, 0});
    AppendClick(fresh, {30, 40});
    EXPECT_EQ(Raw(resumed->CurrentGamePath()), fresh);

    // Saved and resumed again, the partial recording goes on, and stays partial.
    const ReplayRecorder::Mark again = resumed->RecordedMark();
    // The mark of the restarted recording carries the partial flag, so later resumes know it is
    // not whole.
    EXPECT_TRUE(again.partial);
    resumed.reset();
    auto later = Recorder();
    later->ContinueRecording(1, 0, again);
    // A matching mark continues the file, so nothing is kept aside this time.
    EXPECT_TRUE(later->KeptAside().empty());
    EXPECT_TRUE(later->RecordedMark().partial);
    later->FinishRecording();
    // A partial recording never becomes the replay, even when finished; no replay existed in this
    // folder before.
    EXPECT_FALSE(fs::exists(later->ReplayPath()));
}

TEST_F(ReplayRecorderTest, NewRecordingStartsClean) {
    auto recorder = Recorder();
    recorder->StartRecording(1, 0);
    recorder->RecordColour(9); // a board drawn, then the game restarted at once
    recorder->RecordClick(4, 4, false);
    // Closing discards the first game's records; the restart must not carry the colour or click
    // into the new file.
    recorder->CloseRecording();
    recorder->StartRecording(1, 0);
    recorder->RecordClick(4, 4, true);
    // With the skip flag set, a click equal to the previous recorded click is dropped; a click
    // with the flag unset is recorded even if it repeats.
    recorder->RecordClick(4, 4, true); // a repeat is skipped when asked
    recorder->RecordClick(4, 4, false);
    recorder->Flush();
    Bytes expected;
    AppendHeader(expected, {1, 0});
    AppendClick(expected, {4, 4});
    AppendClick(expected, {4, 4});
    EXPECT_EQ(Raw(recorder->CurrentGamePath()), expected);
}

TEST_F(ReplayRecorderTest, TimedRecordsNeedAnOpenFile) {
    auto recorder = Recorder("GameTime");
    recorder->RecordTimed(10, 10, 1, 1);
    // Records made before any recording is started go nowhere; they must not appear in the next
    // recording's file.
    recorder->RecordColour(1); // buffered, and dropped with no file to go to
    // RecordedLength has no value while nothing is recording.
    EXPECT_EQ(recorder->RecordedLength(), std::nullopt);
    recorder->StartRecording(0, 1);
    recorder->Flush();
    // Only the header is written: the records from before StartRecording were dropped.
    EXPECT_EQ(fs::file_size(recorder->CurrentGamePath()), kRecordingHeaderSize);
}

// A Marathon game is recorded across its levels: every next level goes on
// with the recording, and its playback goes on where the level before ended.
TEST_F(ReplayRecorderTest, MarathonLevelsFormOneRecording) {
    {
        auto level1 = Recorder();
        level1->StartRecording(2, kMarathon);
        level1->RecordColour(11);
        level1->RecordClick(50, 60, false);
        level1->Flush(); // the level is won
    }
    auto level2 = Recorder();
    // With no saved length or mark given, the next level continues the file as it is.
    level2->ContinueRecording(2, kMarathon);
    level2->RecordColour(22);
    level2->RecordClick(70, 80, false);
    level2->FinishRecording();

    auto playback1 = Recorder();
    ASSERT_TRUE(playback1->OpenReplay());
    EXPECT_EQ(playback1->OpenReplayHeader(), (RecordingHeader{2, kMarathon}));
    std::uint16_t colour = 0;
    ClickRecord click;
    ASSERT_TRUE(playback1->ReadColour(colour) && playback1->ReadClick(click));
    EXPECT_EQ(colour, 11);
    auto playback2 = Recorder();
    // ReplayPosition marks where the first level's playback stopped, so the second level's
    // playback resumes from that offset in the same file.
    ASSERT_TRUE(playback2->OpenReplay(playback1->ReplayPosition()));
    ASSERT_TRUE(playback2->ReadColour(colour) && playback2->ReadClick(click));
    EXPECT_EQ(colour, 22);
    EXPECT_EQ(click, (ClickRecord{70, 80}));
    // The second level's records are the last in the file.
    EXPECT_FALSE(playback2->ReadColour(colour));
}

} // namespace
} // namespace pelloria
