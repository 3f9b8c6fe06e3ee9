#pragma once

#include "platform/MidiPresets.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace pelloria {

// A General MIDI sound font cut down to the given presets: their
// instruments and samples only, each kept exactly as the font has it, so
// that they sound as they did. A preset the font lacks brings what a
// synthesizer would play in its place (the same program in bank 0, or the
// standard drum kit). Nothing when the font is damaged, holds 24-bit
// samples, or has none of the presets.
std::optional<std::vector<std::uint8_t>> SoundFontSubset(std::span<const std::uint8_t> font,
                                                         std::span<const MidiPreset> presets);

} // namespace pelloria
