#include "game/SavedGameState.h"

#include "field/FieldGeometry.h"
#include "persist/ConfigTree.h"
#include "persist/GameMode.h"

#include <algorithm>
#include <string>

namespace pelloria {

namespace {

class Keys {
public:
    explicit Keys(std::string_view recordName) : prefix_(recordName) {}
    std::string operator()(std::string_view key) const { return prefix_ + std::string(key); }

private:
    std::string prefix_;
};

std::vector<std::int32_t> ToStored(const std::vector<int>& values) {
    return {values.begin(), values.end()};
}

bool AllWithin(const std::vector<int>& values, int low, int high) {
    return std::all_of(values.begin(), values.end(), [&](int v) { return v >= low && v <= high; });
}

// The colours at the start of a level, as an older save without the key
// had them.
int DefaultColourCount(int level) { return level == kEasyRide ? 6 : 8 - 2 * level; }

int SlotInPlay(int slot, int colourCount) { return slot >= 0 && slot < colourCount ? slot : 0; }

} // namespace

// The key names, spelling and all (".ColorLeft", ".BlackBallLevelNumber"
// for every mode), are those in players' options files: never rename one.
void WriteSavedGameState(ConfigTree& tree, std::string_view recordName,
                         const SavedGameState& state) {
    const Keys key(recordName);
    tree.SetInt(key(".MaxLeft"), state.maxLeft);
    tree.SetInt(key(".Left"), state.left);
    tree.SetInt(key(".Score"), state.score);
    tree.SetInt(key(".OldBonus"), state.oldBonus);
    tree.SetInt(key(".ColorLeft"), state.colourCount);
    tree.SetInt(key(".BlackBallLevelNumber"), state.levelNumber);
    tree.SetIntArray(key(".ColorsLeft"), ToStored(state.colourIds));
    if (state.launcherSlot) {
        tree.SetInt(key(".GameBall"), *state.launcherSlot);
        if (state.waitingSlot) {
            tree.SetInt(key(".WaitBall"), *state.waitingSlot);
        }
    }
    if (!state.field.empty()) {
        tree.SetIntArray(key(".Field"), ToStored(state.field));
    }
    if (state.recordLength) {
        tree.SetInt(key(".RecordLength"), *state.recordLength);
    }
    if (state.recordChecksum) {
        tree.SetInt(key(".RecordCheck"), static_cast<std::int32_t>(*state.recordChecksum));
    }
    tree.SetInt(key(".RecordPartial"), state.recordPartial ? 1 : 0);
    tree.SetInt(key(".GuideUsed"), state.guideUsed);
    if (state.colourStream) {
        tree.SetInt(key(".ColourStream"), static_cast<std::int32_t>(*state.colourStream));
    }
    tree.SetInt(key(".Version"), kSavedGameVersion);
}

SavedGameRead ReadSavedGameState(ConfigTree& tree, std::string_view recordName, int level) {
    const Keys key(recordName);
    SavedGameRead read;
    if (tree.GetInt(key(".Version"), 0) > kSavedGameVersion) {
        read.outcome = SavedGameOutcome::kNewer;
        return read;
    }
    SavedGameState& s = read.state;
    // A miss or a row timer tick takes one off Left and refills it from
    // MaxLeft when it runs out, so the game never stores Left outside
    // 1..MaxLeft; outside, a count could run down past zero for ever.
    s.maxLeft = std::clamp(tree.GetInt(key(".MaxLeft"), 0), 1, kMaxMissesAllowed);
    s.left = std::clamp(tree.GetInt(key(".Left"), 0), 1, s.maxLeft);
    // Score and bonus are added up for the display and the results: within
    // nine digits each, their sum stays within 32 bits.
    s.score = std::clamp(tree.GetInt(key(".Score"), 0), 0, kMaxScore);
    s.oldBonus = std::clamp(tree.GetInt(key(".OldBonus"), 0), 0, kMaxScore);
    s.levelNumber = tree.GetInt(key(".BlackBallLevelNumber"), 0);
    if (tree.missing) {
        s.levelNumber = 0;
        read.outcome = SavedGameOutcome::kScoreOnly;
        return read;
    }
    s.levelNumber = std::clamp(s.levelNumber, 0, kMaxLevelNumber);
    s.colourCount = tree.GetInt(key(".ColorLeft"), DefaultColourCount(std::clamp(level, 0, 3)));
    if (s.colourCount < 1 || s.colourCount > 5) {
        s.colourCount = 6;
    }
    const std::vector<std::int32_t> ids = tree.GetIntArray(key(".ColorsLeft"));
    s.colourIds.assign(ids.begin(), ids.end());
    const int launcher = tree.GetInt(key(".GameBall"), 0);
    if (launcher == kNoLauncherBall) {
        s.launcherSlot = kNoLauncherBall;
    } else {
        s.launcherSlot = SlotInPlay(launcher, s.colourCount);
        s.waitingSlot = SlotInPlay(tree.GetInt(key(".WaitBall"), 0), s.colourCount);
    }
    const std::vector<std::int32_t> cells = tree.GetIntArray(key(".Field"));
    s.field.assign(cells.begin(), cells.end());
    const std::int32_t length = tree.GetInt(key(".RecordLength"), -1);
    if (!tree.missing && length >= 0) {
        s.recordLength = length;
    }
    const std::int32_t checksum = tree.GetInt(key(".RecordCheck"), 0);
    if (!tree.missing && s.recordLength) {
        s.recordChecksum = static_cast<std::uint32_t>(checksum);
    }
    s.recordPartial = tree.GetInt(key(".RecordPartial"), 0) != 0;
    s.guideUsed = tree.GetInt(key(".GuideUsed"), 0) != 0;
    const std::int32_t stream = tree.GetInt(key(".ColourStream"), 0);
    if (!tree.missing) {
        s.colourStream = static_cast<std::uint32_t>(stream);
    }
    const bool coloursFit =
        s.colourIds.size() <= kColourSlots && AllWithin(s.colourIds, 0, kBlackBall);
    const bool boardFits = s.field.size() == kCells && AllWithin(s.field, kEmpty, kBlackBall);
    read.outcome =
        coloursFit && boardFits ? SavedGameOutcome::kRestore : SavedGameOutcome::kStartAfresh;
    return read;
}

} // namespace pelloria
