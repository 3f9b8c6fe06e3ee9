#pragma once

#include <array>
#include <vector>

namespace pelloria {

// Doubles the sample rate of interleaved stereo: what lies below a quarter of
// the new rate passes as it was (within 0.05 dB up to 9 kHz of 44.1), the
// mirror images above it are more than 70 dB down. The output lags the input
// by kTaps frames of the input rate.
class StereoUpsampler {
public:
    static constexpr int kTaps = 16; // each side of the half-band filter's centre

    StereoUpsampler();
    // Writes 2 * frames frames to `out` (4 * frames floats).
    void Run(const float* in, int frames, float* out);
    void Reset();

private:
    std::array<float, 2 * kTaps> taps_{};
    // The last 2 * kTaps input frames, then the block being read.
    std::array<std::vector<float>, 2> line_;
};

} // namespace pelloria
