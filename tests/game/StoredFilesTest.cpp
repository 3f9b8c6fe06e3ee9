// The files a player keeps between versions of the game: one of each kind
// is committed under tests/fixtures/ (binary ones as hex text). Each is read
// back with the values it holds, and what the game writes today must be the
// fixture byte for byte: a change in a stored layout fails here until the
// fixture is renewed on purpose (make fixtures-update), which sets
// PELLORIA_RENEW_FIXTURES=1 for one run of these tests and checks them again.

#include "field/FieldGeometry.h"
#include "game/RecordingFormat.h"
#include "game/ReplayReader.h"
#include "game/ReplayRecorder.h"
#include "game/SavedGameState.h"
#include "game/VersusSavedState.h"
#include "persist/EncryptedFile.h"
#include "persist/ProfileStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <unistd.h>

namespace pelloria {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

const fs::path kFixtures = fs::path(PELLORIA_SOURCE_DIR) / "tests" / "fixtures";

Bytes FromHex(const std::string& text) {
    Bytes bytes;
    int high = -1;
    for (char c : text) {
        const int digit = std::isxdigit(static_cast<unsigned char>(c))
                              ? std::stoi(std::string(1, c), nullptr, 16)
                              : -1;
        if (digit < 0) {
            continue;
        }
        if (high < 0) {
            high = digit;
        } else {
            bytes.push_back(static_cast<std::uint8_t>(high * 16 + digit));
            high = -1;
        }
    }
    return bytes;
}

std::string ToHex(const Bytes& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
        text += (i % 32 == 31 || i + 1 == bytes.size()) ? '\n' : ' ';
    }
    return text;
}

Bytes ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const Bytes& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

Bytes Fixture(const std::string& name) {
    std::ifstream in(kFixtures / name);
    std::stringstream text;
    text << in.rdbuf();
    return FromHex(text.str());
}

// Where two files first differ, or nothing when they are the same.
std::optional<std::size_t> FirstDifference(const Bytes& a, const Bytes& b) {
    const auto [left, right] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (left == a.end() && right == b.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(left - a.begin());
}

// What the game wrote against the fixture; with PELLORIA_RENEW_FIXTURES set
// the fixture becomes what was written, and the test fails: a run that
// renews checks nothing, and must not pass for one that did. The filler of an
// enciphered file's last block is random, so there the plain texts and every
// other byte count.
void ExpectFixture(const std::string& name, Bytes written, bool enciphered = false) {
    if (std::getenv("PELLORIA_RENEW_FIXTURES")) {
        std::ofstream(kFixtures / name) << ToHex(written);
        ADD_FAILURE() << "renewed " << name
                      << " instead of checking it (PELLORIA_RENEW_FIXTURES is set)";
        return;
    }
    Bytes fixture = Fixture(name);
    ASSERT_FALSE(fixture.empty()) << name << " is missing";
    std::string writtenText, fixtureText;
    if (enciphered) {
        auto text = [](const Bytes& file, std::string& plain) {
            return DecodeEncrypted({reinterpret_cast<const char*>(file.data()), file.size()}, plain,
                                   kOptionsKey) == ContainerStatus::kOk;
        };
        ASSERT_TRUE(text(written, writtenText) && text(fixture, fixtureText)) << name;
        EXPECT_EQ(writtenText, fixtureText)
            << "the game writes the text of " << name << " differently; renew it on purpose";
        for (Bytes* file : {&written, &fixture}) {
            if (file->size() >= 12) {
                std::fill(file->end() - 12, file->end() - 4, 0);
            }
        }
    }
    if (const auto at = FirstDifference(written, fixture)) {
        ADD_FAILURE() << "the game writes " << name << " differently from byte " << *at << " on ("
                      << written.size() << " bytes written, " << fixture.size()
                      << " in the fixture); renew it on purpose if the layout changed:\n"
                      << "written:\n"
                      << ToHex(written) << "fixture:\n"
                      << ToHex(fixture);
    }
}

class StoredFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("pelloria-stored-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "save");
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
};

// The interrupted Arcade game the options fixture holds.
SavedGameState ArcadeGame() {
    SavedGameState state;
    state.maxLeft = 4;
    state.left = 2;
    state.score = 1230;
    state.oldBonus = 10000;
    state.colourCount = 5;
    state.levelNumber = 0;
    state.colourIds = {0, 1, 2, 4, 5};
    state.launcherSlot = 3;
    state.waitingSlot = 1;
    state.field.assign(kCells, kEmpty);
    for (int cell = 0; cell < 17; ++cell) {
        state.field[cell] = cell % 5;
    }
    state.field[17] = 4;
    state.recordLength = 74;
    return state;
}

// A player with every option off its default, and an Arcade game on.
class FixtureHooks : public StoreHooks {
public:
    bool GameScreenExists() override { return true; }
};

void FillOptions(ProfileStore& store) {
    Options& o = store.options;
    o.level = 2, o.gameType = 1, o.gameNumber = 0, o.soundOn = false, o.soundVolume = 5;
    o.musicOn = true, o.musicVolume = 6, o.vibrationOn = false, o.vibrationVolume = 3;
    o.fastSpeed = 7, o.safeMode = true, o.autoSave = true, o.directSound = false;
    o.fullScreen = false, o.newGameNeeded = 0, o.skins = {2, 0, 1, 0, 3, 0, 0};
    WriteSavedGameState(store.optionsTree, "GameTime", ArcadeGame());
}

TEST_F(StoredFilesTest, OptionsWithAnInterruptedGame) {
    // Written today, the file is the fixture byte for byte.
    FixtureHooks hooks;
    ProfileStore fresh(folder_, &hooks);
    fresh.players = {{"ALICE", "alice.jpg", 2}};
    fresh.SelectPlayer("ALICE", true, true);
    FillOptions(fresh);
    fresh.WriteOptions();
    ExpectFixture("options-ALICE.hex", ReadBytes(folder_ / "save" / "sv_ALICE.dat"), true);

    // Read back from the fixture.
    WriteBytes(folder_ / "save" / "sv_ALICE.dat", Fixture("options-ALICE.hex"));
    ProfileStore store(folder_, &hooks);
    store.players = {{"ALICE", "alice.jpg", 2}};
    store.SelectPlayer("ALICE", false, true);
    const Options& o = store.options;
    EXPECT_EQ(o.level, 2);
    EXPECT_EQ(o.gameType, 1);
    EXPECT_FALSE(o.soundOn);
    EXPECT_EQ(o.soundVolume, 5);
    EXPECT_EQ(o.musicVolume, 6);
    EXPECT_FALSE(o.vibrationOn);
    EXPECT_EQ(o.vibrationVolume, 3);
    EXPECT_EQ(o.fastSpeed, 7);
    EXPECT_TRUE(o.safeMode);
    EXPECT_TRUE(o.autoSave);
    EXPECT_FALSE(o.directSound);
    EXPECT_FALSE(o.fullScreen);
    EXPECT_EQ(o.skins, (std::array<int, 7>{2, 0, 1, 0, 3, 0, 0}));
    EXPECT_EQ(store.optionsTree.GetInt("GameTime.Version", 0), kSavedGameVersion);
    const SavedGameRead read = ReadSavedGameState(store.optionsTree, "GameTime", 2);
    EXPECT_EQ(read.outcome, SavedGameOutcome::kRestore);
    EXPECT_EQ(read.state, ArcadeGame());
}

// An interrupted Versus match on "Expert": the player's board and the
// computer's, balls on their way both ways, and the match's generators.
SavedGameState VersusBoard() {
    SavedGameState state = ArcadeGame();
    state.recordLength = 40;
    return state;
}

VersusSavedState VersusMatch() {
    VersusSavedState match;
    match.computer.cells.assign(kCells, kEmpty);
    for (int cell = 0; cell < 34; ++cell) {
        match.computer.cells[cell] = (cell * 7) % 5;
    }
    match.computer.colours = {0, 1, 2, 3, 4};
    match.computer.launcher = 2;
    match.computer.waiting = 4;
    match.computer.missesLeft = 3;
    match.computer.missesAllowed = 5;
    match.computer.shots = 9;
    match.computer.sent = 4;
    match.computer.received = 6;
    match.computer.pending = 1;
    match.computer.ballRandom = 0x1234567;
    match.computer.rowRandom = 0x7654321;
    match.pendingForPlayer = 2;
    match.playerSent = 7;
    match.playerReceived = 3;
    match.computerClock = 650;
    match.ballsRandom = 424242;
    match.arrivalsRandom = 0x7fffffff;
    match.playerShots = 10;
    return match;
}

// The same match as versions before the named keys wrote it: the counters
// and the generators as positional numbers, in this order.
void WritePositionalVersusMatch(ConfigTree& tree, const VersusSavedState& m) {
    const VersusSideState& c = m.computer;
    tree.SetIntArray("GameVersus.Computer.Field", {c.cells.begin(), c.cells.end()});
    tree.SetIntArray("GameVersus.Computer.Colours", {c.colours.begin(), c.colours.end()});
    tree.SetIntArray("GameVersus.Computer.Counts",
                     {c.launcher, c.waiting, c.missesLeft, c.missesAllowed, c.shots, c.sent,
                      c.received, c.pending, m.pendingForPlayer, m.playerSent, m.playerReceived,
                      m.computerClock});
    tree.SetInt("GameVersus.Shots", *m.playerShots);
    tree.SetIntArray("GameVersus.Computer.Random", {static_cast<std::int32_t>(c.ballRandom),
                                                    static_cast<std::int32_t>(c.rowRandom),
                                                    static_cast<std::int32_t>(m.ballsRandom),
                                                    static_cast<std::int32_t>(m.arrivalsRandom)});
}

Bytes VersusOptionsFile(const fs::path& folder, bool positional) {
    FixtureHooks hooks;
    ProfileStore store(folder, &hooks);
    store.players = {{"BOB", "bob.jpg", 3}};
    store.SelectPlayer("BOB", true, true);
    store.options.level = kExpert;
    store.options.gameType = kVersus;
    WriteSavedGameState(store.optionsTree, "GameVersus", VersusBoard());
    if (positional) {
        WritePositionalVersusMatch(store.optionsTree, VersusMatch());
    } else {
        WriteVersusSavedState(store.optionsTree, "GameVersus", VersusMatch());
    }
    store.WriteOptions();
    return ReadBytes(folder / "save" / "sv_BOB.dat");
}

// Reads the options fixture `name` as the player's file and the match in it.
VersusSavedRead ReadVersusFixture(const fs::path& folder, const std::string& name) {
    WriteBytes(folder / "save" / "sv_BOB.dat", Fixture(name));
    FixtureHooks hooks;
    ProfileStore store(folder, &hooks);
    store.players = {{"BOB", "bob.jpg", 3}};
    store.SelectPlayer("BOB", false, true);
    EXPECT_EQ(store.options.gameType, kVersus) << name;
    const SavedGameRead board = ReadSavedGameState(store.optionsTree, "GameVersus", kExpert);
    EXPECT_EQ(board.outcome, SavedGameOutcome::kRestore) << name;
    EXPECT_EQ(board.state, VersusBoard()) << name;
    return ReadVersusSavedState(store.optionsTree, "GameVersus");
}

TEST_F(StoredFilesTest, OptionsWithAnInterruptedVersusMatch) {
    ExpectFixture("options-versus.hex", VersusOptionsFile(folder_, false), true);
    const VersusSavedRead read = ReadVersusFixture(folder_, "options-versus.hex");
    EXPECT_EQ(read.outcome, VersusSavedOutcome::kRestore);
    EXPECT_EQ(read.state, VersusMatch());
}

// Saved before the counters had names: the match reads the same, and the
// next save leaves only the named keys.
TEST_F(StoredFilesTest, AVersusMatchSavedInPositionalNumbersStillReads) {
    ExpectFixture("options-versus-positional.hex", VersusOptionsFile(folder_, true), true);
    const VersusSavedRead read = ReadVersusFixture(folder_, "options-versus-positional.hex");
    EXPECT_EQ(read.outcome, VersusSavedOutcome::kRestore);
    EXPECT_EQ(read.state, VersusMatch());

    ConfigTree tree;
    WritePositionalVersusMatch(tree, VersusMatch());
    WriteVersusSavedState(tree, "GameVersus", read.state);
    tree.GetIntArray("GameVersus.Computer.Counts");
    EXPECT_TRUE(tree.missing) << "the positional counters stay beside the named ones";
    EXPECT_EQ(ReadVersusSavedState(tree, "GameVersus").state, VersusMatch());
}

// Damaged or partial matches start the computer again; a later version's is
// left unread; counters out of range are held where the game keeps them.
TEST_F(StoredFilesTest, AVersusMatchThatDoesNotFitIsNotRestored) {
    const struct {
        const char* name;
        std::function<void(ConfigTree&)> damage;
        VersusSavedOutcome outcome;
    } cases[] = {
        {"no match", [](ConfigTree& t) { t.Erase("GameVersus.Match.Version"); },
         VersusSavedOutcome::kNone},
        {"a named counter missing", [](ConfigTree& t) { t.Erase("GameVersus.Player.Sent"); },
         VersusSavedOutcome::kNone},
        {"a generator missing", [](ConfigTree& t) { t.Erase("GameVersus.Match.BallsRandom"); },
         VersusSavedOutcome::kNone},
        {"a later version",
         [](ConfigTree& t) { t.SetInt("GameVersus.Match.Version", kVersusStateVersion + 1); },
         VersusSavedOutcome::kNewer},
        {"eleven positional counters",
         [](ConfigTree& t) {
             t.Erase("GameVersus.Match.Version");
             t.SetIntArray("GameVersus.Computer.Counts", std::vector<std::int32_t>(11, 1));
             t.SetIntArray("GameVersus.Computer.Random", {1, 2, 3, 4});
         },
         VersusSavedOutcome::kNone},
    };
    for (const auto& c : cases) {
        ConfigTree tree;
        WriteVersusSavedState(tree, "GameVersus", VersusMatch());
        c.damage(tree);
        const VersusSavedRead read = ReadVersusSavedState(tree, "GameVersus");
        EXPECT_EQ(read.outcome, c.outcome) << c.name;
        EXPECT_EQ(read.state, VersusSavedState{}) << c.name << ": nothing half read";
    }

    ConfigTree tree;
    VersusSavedState wild = VersusMatch();
    wild.pendingForPlayer = 100000;
    wild.playerSent = -5;
    wild.computerClock = -99999;
    wild.playerShots = 2000000000;
    WriteVersusSavedState(tree, "GameVersus", wild);
    const VersusSavedState held = ReadVersusSavedState(tree, "GameVersus").state;
    EXPECT_EQ(held.pendingForPlayer, kCells);
    EXPECT_EQ(held.playerSent, 0);
    EXPECT_EQ(held.computerClock, -kMaxComputerClockMs);
    EXPECT_EQ(held.playerShots, kMaxMatchShots);
}

// The players and the score table share the player database.
TEST_F(StoredFilesTest, PlayersAndScores) {
    const std::vector<PlayerRecord> players{
        {"ALICE", "alice.jpg", 2}, {"BOB", "", 0}, {"NONAME", "noname.jpg", 1}};
    ProfileStore fresh(folder_);
    fresh.players = players;
    fresh.current = {"BOB", ""};
    fresh.scores.AddScoreLine("3-7-126\t" + ScorePlayerField("ALICE", "Alice") + "\t22\t52000");
    fresh.scores.AddScoreLine("1-1-126\t" + ScorePlayerField("BOB", "Bob") + "\t2\t1370");
    fresh.scores.AddScoreLine("2-1-126\t" + ScorePlayerField("BOB", "Bob") + "\t3\t41");
    fresh.WritePlayers();
    ExpectFixture("players.hex", ReadBytes(folder_ / "save" / "sv.dat"), true);

    // Read back from the fixture.
    WriteBytes(folder_ / "save" / "sv.dat", Fixture("players.hex"));
    ProfileStore store(folder_);
    ASSERT_TRUE(store.ReadPlayers());
    EXPECT_EQ(store.players, players);
    EXPECT_EQ(store.current.name, "BOB");
    const auto& rows = store.scores.GetRows();
    ASSERT_EQ(rows.size(), 3u);
    auto best = rows.rbegin();
    EXPECT_EQ(best->second.score, 52000);
    EXPECT_EQ(best->second.date, "3-7-126");
    EXPECT_EQ(best->second.player, ScorePlayerField("ALICE", "Alice"));
    EXPECT_EQ(best->second.category, "22");
    EXPECT_EQ(rows.begin()->second.score, 41);
    EXPECT_EQ(rows.begin()->second.category, "3");
}

// An Arcade game on "Expert": its board's first colours, a click, a pause
// that took the waiting ball, the row timer's rows, then the end.
void RecordArcadeGame(ReplayRecorder& recorder) {
    recorder.SetFiles("GameTime", "ALICE");
    recorder.StartRecording(2, kArcade);
    for (std::uint16_t colour : {3, 0, 5, 1}) {
        recorder.RecordColour(colour);
    }
    recorder.RecordTimed(120, 200, 3, 4);
    recorder.RecordTimed(kPauseEventX, static_cast<std::int32_t>(WaitingCheck::kSettled), 3, 4);
    recorder.RecordColour(2);
    recorder.RecordTimed(kRowsEventX, 2, 0, 4);
    recorder.FinishRecording();
}

TEST_F(StoredFilesTest, ARecording) {
    ReplayRecorder recorder(folder_);
    RecordArcadeGame(recorder);
    // Written with the seed of its colours; the recordings of before still read.
    ExpectFixture("recording-arcade-seeded.hex", ReadBytes(recorder.ReplayPath()));
    const auto seeded = ReplayReader::FromBytes(Fixture("recording-arcade-seeded.hex"));
    ASSERT_TRUE(seeded);
    EXPECT_EQ(seeded->Header(), (RecordingHeader{2, kArcade}));

    auto reader = ReplayReader::FromBytes(Fixture("recording-arcade.hex"));
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->Header(), (RecordingHeader{2, kArcade, 1}));
    std::uint16_t colour = 0;
    for (std::uint16_t expected : {3, 0, 5, 1}) {
        ASSERT_TRUE(reader->ReadColour(colour));
        EXPECT_EQ(colour, expected);
    }
    EXPECT_FALSE(reader->TakePauseEvent(WaitingCheck::kSettled)); // a click comes first
    TimedRecord timed;
    ASSERT_TRUE(reader->ReadTimed(timed));
    EXPECT_EQ(timed, (TimedRecord{120, 200, 3, 4}));
    EXPECT_FALSE(reader->TakePauseEvent(WaitingCheck::kPrune)); // not at this check
    EXPECT_TRUE(reader->TakePauseEvent(WaitingCheck::kSettled));
    ASSERT_TRUE(reader->ReadColour(colour));
    EXPECT_EQ(colour, 2);
    ASSERT_TRUE(reader->ReadTimed(timed));
    EXPECT_EQ(timed, (TimedRecord{kRowsEventX, 2, 0, 4}));
    EXPECT_FALSE(reader->ReadColour(colour));
}

// A Versus match on "Master": its board's first colours and the match's
// seed, the computer's shot, the player's click, the computer taking the
// balls the player sent, a pause that took the waiting ball, the player's
// board taking the computer's balls, then the end.
void RecordVersusMatch(ReplayRecorder& recorder) {
    recorder.SetFiles("GameVersus", "ALICE");
    recorder.StartRecording(3, kVersus);
    for (std::uint16_t colour : {3, 0, 5, 1, 31337}) {
        recorder.RecordColour(colour);
    }
    recorder.RecordVersusEvent({VersusEventKind::kComputerShoots, 554, 300});
    recorder.RecordClick(120, 60, false);
    recorder.RecordVersusEvent({VersusEventKind::kComputerTakes, 3, 0});
    recorder.RecordTimed(kPauseEventX, static_cast<std::int32_t>(WaitingCheck::kSettled), 1, 2);
    recorder.RecordVersusEvent({VersusEventKind::kPlayerTakes, 2, 0});
    recorder.FinishRecording();
}

TEST_F(StoredFilesTest, AVersusRecording) {
    ReplayRecorder recorder(folder_);
    RecordVersusMatch(recorder);
    ExpectFixture("recording-versus.hex", ReadBytes(recorder.ReplayPath()));

    auto reader = ReplayReader::FromBytes(Fixture("recording-versus.hex"));
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->Header(), (RecordingHeader{3, kVersus, 2}));
    std::uint16_t colour = 0;
    for (std::uint16_t expected : {3, 0, 5, 1, 31337}) {
        ASSERT_TRUE(reader->ReadColour(colour));
        EXPECT_EQ(colour, expected);
    }
    VersusEvent event;
    ASSERT_TRUE(reader->TakeVersusEvent(event));
    EXPECT_EQ(event, (VersusEvent{VersusEventKind::kComputerShoots, 554, 300}));
    ClickRecord click;
    ASSERT_TRUE(reader->ReadClick(click));
    EXPECT_EQ(click, (ClickRecord{120, 60}));
    ASSERT_TRUE(reader->TakeVersusEvent(event));
    EXPECT_EQ(event, (VersusEvent{VersusEventKind::kComputerTakes, 3, 0}));
    EXPECT_FALSE(reader->TakeVersusEvent(event)) << "the pause comes next";
    EXPECT_TRUE(reader->TakePauseEvent(WaitingCheck::kSettled));
    ASSERT_TRUE(reader->TakeVersusEvent(event));
    EXPECT_EQ(event, (VersusEvent{VersusEventKind::kPlayerTakes, 2, 0}));
    EXPECT_FALSE(reader->ReadColour(colour));
}

// Recordings and saved games from before the version still play and resume;
// a version from a later game is not taken for one of this game's.
TEST_F(StoredFilesTest, UnversionedFilesStillReadAndLaterVersionsAreRefused) {
    auto old = ReplayReader::FromBytes(Fixture("recording-unversioned.hex"));
    ASSERT_TRUE(old);
    EXPECT_EQ(old->Header(), (RecordingHeader{1, kStrategy, 0}));
    std::uint16_t colour = 0;
    ASSERT_TRUE(old->ReadColour(colour));
    EXPECT_EQ(colour, 4);
    ASSERT_TRUE(old->ReadColour(colour));
    EXPECT_EQ(colour, 0);
    ClickRecord click;
    ASSERT_TRUE(old->ReadClick(click));
    EXPECT_EQ(click, (ClickRecord{288, 120}));

    Bytes later = Fixture("recording-arcade.hex");
    later[12] = kRecordingVersion + 1;
    RecordingHeader header;
    ASSERT_TRUE(DecodeHeader(later.data(), later.size(), header));
    EXPECT_FALSE(header.Valid());

    ConfigTree tree;
    WriteSavedGameState(tree, "GameTime", ArcadeGame());
    tree.Erase("GameTime.Version");
    EXPECT_EQ(ReadSavedGameState(tree, "GameTime", 2).state, ArcadeGame());
    tree.SetInt("GameTime.Version", kSavedGameVersion + 1);
    EXPECT_EQ(ReadSavedGameState(tree, "GameTime", 2).outcome, SavedGameOutcome::kNewer);
}

} // namespace
} // namespace pelloria
