#pragma once

// The mixing voices sound effects play on, over the one audio output
// (AudioDevice): a sample decoded from a WAV file in memory, played on a
// voice at a gain. Call only once the device is ready.

#include <cstdint>
#include <string>
#include <vector>

namespace pelloria {

struct EffectSample; // decoded, ready to play

// The sample of a WAV file's bytes; null when it does not decode (`error`
// then says why). The bytes may go once it is made.
EffectSample* DecodeEffectSample(const std::vector<std::uint8_t>& bytes, std::string& error);
// Freeing is allowed even after the device has closed.
void FreeEffectSample(EffectSample* sample);

void StopVoice(int voice); // -1: every voice
bool VoicePlaying(int voice);
// 0 silent .. 1 full.
void SetVoiceGain(int voice, double gain);
void PlayOnVoice(int voice, EffectSample* sample);

// The music's gain, 0 .. 1.
void SetMusicGain(double gain);

} // namespace pelloria
