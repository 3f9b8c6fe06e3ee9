// The music folder's MIDI files, read for the instruments they sound.

#include "platform/MidiPresets.h"

#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pelloria::PresetsSounded(std::span(data, size));
    return 0;
}
