#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace pelloria {

// An instrument of a General MIDI sound font: bank (128 = drum kits) and
// program.
struct MidiPreset {
    int bank = 0;
    int program = 0;
    bool operator==(const MidiPreset&) const = default;
    auto operator<=>(const MidiPreset&) const = default;
};

// The instruments a standard MIDI file may sound: for every note played,
// the bank and program its channel has at that moment in its track, and
// every program chosen (channel 10 plays drum kits). Sorted, each once. A damaged file gives what
// was read before the damage; no file is read past its end.
std::vector<MidiPreset> PresetsSounded(std::span<const std::uint8_t> file);

} // namespace pelloria
