#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pelloria::assets {

struct MusicPiece {
    std::string fileName; // in music/
    std::vector<std::uint8_t> midi;
};

// The background music: General MIDI files composed here, each with a
// melody, harmony, bass and drums and a character of its own.
std::vector<MusicPiece> ComposeMusic();

} // namespace pelloria::assets
