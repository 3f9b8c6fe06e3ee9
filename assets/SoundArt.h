#pragma once

#include <cstdint>
#include <vector>

namespace pelloria::assets {

inline constexpr int kSoundRate = 22050;

// wav/N.wav for N = 0..9, and the edit fields' warning "bs.wav": canonical
// 44-byte headers, 16-bit mono PCM at 22050 Hz, peaks levelled alike.
std::vector<std::uint8_t> SoundEffect(int number);
std::vector<std::uint8_t> WarningSound();

// The samples (-1..1) as a canonical WAV file.
std::vector<std::uint8_t> EncodeWav(const std::vector<double>& samples);

} // namespace pelloria::assets
