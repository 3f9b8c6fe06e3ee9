/*
 * Saves and restores a Versus match against the computer in a ConfigTree, under keys prefixed by a
 * record name. The counters and generators go under named keys listed in kCounters and
 * kGenerators. Member pointers let one table drive both writing and reading. Saves without a
 * version key held these values in two positional arrays, which are read in the same table order.
 * Reading refuses newer versions, resets the state when any key is missing, and clamps the
 * counters into range before marking the read as a restore.
 */
#include "game/VersusSavedState.h"

#include "field/FieldGeometry.h"
#include "persist/ConfigTree.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace pelloria {

namespace {

std::string Key(std::string_view recordName, std::string_view key) {
    // The parts are joined with no separator, so the record name and each key must supply their
    // own separators.
    return std::string(recordName) + std::string(key);
}

// The named keys of the counters, in the order the positional saves kept them.
struct Counter {
    const char* key;
    // Exactly one of the two pointers is set in each entry; CounterOf uses match when it is set
    // and side otherwise.
    int VersusSavedState::*match = nullptr;
    int VersusSideState::*side = nullptr;
};
// ReadPositional maps counts[i] to entry i, so the entries must keep the positional array's order;
// moving one would scramble old saves.
constexpr std::array<Counter, 12> kCounters{{
    {".Computer.Launcher", nullptr, &VersusSideState::launcher},
    {".Computer.Waiting", nullptr, &VersusSideState::waiting},
    {".Computer.MissesLeft", nullptr, &VersusSideState::missesLeft},
    {".Computer.MissesAllowed", nullptr, &VersusSideState::missesAllowed},
    {".Computer.Shots", nullptr, &VersusSideState::shots},
    {".Computer.Sent", nullptr, &VersusSideState::sent},
    {".Computer.Received", nullptr, &VersusSideState::received},
    {".Computer.Pending", nullptr, &VersusSideState::pending},
    {".Player.Pending", &VersusSavedState::pendingForPlayer, nullptr},
    {".Player.Sent", &VersusSavedState::playerSent, nullptr},
    {".Player.Received", &VersusSavedState::playerReceived, nullptr},
    {".Computer.Clock", &VersusSavedState::computerClock, nullptr},
}};

int& CounterOf(VersusSavedState& state, const Counter& counter) {
    return counter.match ? state.*counter.match : state.computer.*counter.side;
}

// The generators, in the order of the positional ".Computer.Random".
constexpr std::array<const char*, 4> kGenerators{".Computer.BallRandom", ".Computer.RowRandom",
                                                 ".Match.BallsRandom", ".Match.ArrivalsRandom"};

// The pointers follow kGenerators' order, so the same index pairs a key or positional slot with
// its field.
std::array<std::uint32_t*, 4> GeneratorsOf(VersusSavedState& state) {
    return {&state.computer.ballRandom, &state.computer.rowRandom, &state.ballsRandom,
            &state.arrivalsRandom};
}

// The named keys; false when one is missing.
bool ReadNamed(ConfigTree& tree, std::string_view recordName, VersusSavedState& state) {
    bool whole = true;
    for (const Counter& counter : kCounters) {
        // Every key is still read after one is found missing; whole only records whether all of
        // them were present.
        CounterOf(state, counter) = tree.GetInt(Key(recordName, counter.key), 0);
        whole = whole && !tree.missing;
    }
    const auto generators = GeneratorsOf(state);
    for (std::size_t i = 0; i < kGenerators.size(); ++i) {
        *generators[i] =
            static_cast<std::uint32_t>(tree.GetInt(Key(recordName, kGenerators[i]), 1));
        whole = whole && !tree.missing;
    }
    return whole;
}

// The twelve counters and four generators of saves before the named keys.
bool ReadPositional(ConfigTree& tree, std::string_view recordName, VersusSavedState& state) {
    const std::vector<std::int32_t> counts = tree.GetIntArray(Key(recordName, ".Computer.Counts"));
    const std::vector<std::int32_t> random = tree.GetIntArray(Key(recordName, ".Computer.Random"));
    // Both arrays must hold exactly 12 and 4 values, or the read fails with no field set.
    if (counts.size() != kCounters.size() || random.size() != kGenerators.size()) {
        return false;
    }
    for (std::size_t i = 0; i < kCounters.size(); ++i) {
        CounterOf(state, kCounters[i]) = counts[i];
    }
    const auto generators = GeneratorsOf(state);
    for (std::size_t i = 0; i < kGenerators.size(); ++i) {
        *generators[i] = static_cast<std::uint32_t>(random[i]);
    }
    return true;
}

} // namespace

void WriteVersusSavedState(ConfigTree& tree, std::string_view recordName,
                           const VersusSavedState& state) {
    const VersusSideState& side = state.computer;
    tree.SetIntArray(Key(recordName, ".Computer.Field"),
                     std::vector<std::int32_t>(side.cells.begin(), side.cells.end()));
    tree.SetIntArray(Key(recordName, ".Computer.Colours"),
                     std::vector<std::int32_t>(side.colours.begin(), side.colours.end()));
    // A copy is made because CounterOf returns a non-const reference and so needs a mutable state.
    VersusSavedState copy = state;
    for (const Counter& counter : kCounters) {
        tree.SetInt(Key(recordName, counter.key), CounterOf(copy, counter));
    }
    const auto generators = GeneratorsOf(copy);
    for (std::size_t i = 0; i < kGenerators.size(); ++i) {
        tree.SetInt(Key(recordName, kGenerators[i]), static_cast<std::int32_t>(*generators[i]));
    }
    // playerShots is written only when set, so reading leaves it unset when its key is absent.
    if (state.playerShots) {
        tree.SetInt(Key(recordName, ".Shots"), *state.playerShots);
    }
    // The positional keys of an older save would only mislead a reader.
    tree.Erase(Key(recordName, ".Computer.Counts"));
    tree.Erase(Key(recordName, ".Computer.Random"));
    tree.SetInt(Key(recordName, ".Match.Version"), kVersusStateVersion);
}

VersusSavedRead ReadVersusSavedState(ConfigTree& tree, std::string_view recordName) {
    VersusSavedRead read;
    const std::int32_t version = tree.GetInt(Key(recordName, ".Match.Version"), 0);
    // A newer save is refused with outcome kNewer. A missing version key reads as 0, which selects
    // the positional arrays.
    if (version > kVersusStateVersion) {
        read.outcome = VersusSavedOutcome::kNewer;
        return read;
    }
    VersusSavedState& s = read.state;
    const bool whole =
        version > 0 ? ReadNamed(tree, recordName, s) : ReadPositional(tree, recordName, s);
    if (!whole) {
        // The state is reset so that no partially read values survive.
        read.state = {};
        return read;
    }
    const std::vector<std::int32_t> field = tree.GetIntArray(Key(recordName, ".Computer.Field"));
    const std::vector<std::int32_t> colours =
        tree.GetIntArray(Key(recordName, ".Computer.Colours"));
    s.computer.cells.assign(field.begin(), field.end());
    s.computer.colours.assign(colours.begin(), colours.end());
    // Clamps out-of-range values from a save; for example, a pendingForPlayer of -3 becomes 0, and
    // one above kCells becomes kCells.
    s.pendingForPlayer = std::clamp(s.pendingForPlayer, 0, kCells);
    s.playerSent = std::max(s.playerSent, 0);
    s.playerReceived = std::max(s.playerReceived, 0);
    s.computerClock = std::clamp(s.computerClock, -kMaxComputerClockMs, kMaxComputerClockMs);
    // missing is checked right after this GetInt, so only a present key sets playerShots, clamped
    // to 0..kMaxMatchShots.
    if (const int shots = tree.GetInt(Key(recordName, ".Shots"), 0); !tree.missing) {
        s.playerShots = std::clamp(shots, 0, kMaxMatchShots);
    }
    read.outcome = VersusSavedOutcome::kRestore;
    return read;
}

} // namespace pelloria
