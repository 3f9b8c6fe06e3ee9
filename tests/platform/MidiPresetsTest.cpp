#include "platform/MidiPresets.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace pelloria {
namespace {

// A standard MIDI file with one header and the given tracks.
std::vector<std::uint8_t> MidiFile(const std::vector<std::vector<std::uint8_t>>& tracks) {
    std::vector<std::uint8_t> file = {
        'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, static_cast<std::uint8_t>(tracks.size()), 0, 96};
    for (const auto& track : tracks) {
        const auto size = static_cast<std::uint32_t>(track.size());
        file.insert(file.end(),
                    {'M', 'T', 'r', 'k', static_cast<std::uint8_t>(size >> 24),
                     static_cast<std::uint8_t>(size >> 16), static_cast<std::uint8_t>(size >> 8),
                     static_cast<std::uint8_t>(size)});
        file.insert(file.end(), track.begin(), track.end());
    }
    return file;
}

const std::vector<std::vector<std::uint8_t>> kTracks = {
    // Tempo, a program, a note and one more by running status (after a
    // two-byte delta), then the end.
    {0,    0xFF, 0x51, 3,    0x07, 0xA1, 0x20, 0, 0xC0, 40,   0,
     0x90, 60,   100,  0x81, 0x00, 64,   90,   0, 0xFF, 0x2F, 0},
    // A bank and a program on channel 2, a system exclusive message between,
    // a note; channel 3 only ever sends a note-on of velocity 0 (an off).
    {0, 0xB1, 0, 8, 0, 0xF0, 2, 0x7E, 0xF7, 0, 0xC1, 5, 0, 0x91, 50, 80, 0, 0x92, 40, 0},
    // Drums on channel 10 with no program: the standard kit.
    {0, 0x99, 36, 100, 10, 0x89, 36, 0},
};

TEST(MidiPresetsTest, EveryInstrumentThatSoundsOrIsChosenOnce) {
    const auto presets = PresetsSounded(MidiFile(kTracks));
    const std::vector<MidiPreset> expected = {{0, 40}, {8, 5}, {128, 0}};
    EXPECT_EQ(presets, expected);
}

TEST(MidiPresetsTest, ADamagedFileGivesWhatWasReadBeforeAndNeverReadsPastItsEnd) {
    const std::vector<std::uint8_t> whole = MidiFile(kTracks);
    const auto all = PresetsSounded(whole);
    for (std::size_t size = 0; size < whole.size(); ++size) {
        // A copy of exactly `size` bytes, so that a read past it is caught
        // by the sanitizers.
        const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + size);
        for (const MidiPreset& preset : PresetsSounded(cut)) {
            EXPECT_TRUE(std::find(all.begin(), all.end(), preset) != all.end()) << size;
        }
    }
    // A chunk that claims more than the file holds, and a data byte with no
    // status before it.
    auto lying = MidiFile({{0, 0xC0, 7, 0, 0x90, 60, 100}});
    lying[21] = 0x7F;
    EXPECT_EQ(PresetsSounded(lying), (std::vector<MidiPreset>{{0, 7}}));
    EXPECT_TRUE(PresetsSounded(MidiFile({{0, 60, 100}})).empty());
}

} // namespace
} // namespace pelloria
