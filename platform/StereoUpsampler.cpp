#include "platform/StereoUpsampler.h"

#include <cmath>
#include <numeric>

namespace pelloria {

StereoUpsampler::StereoUpsampler() {
    // The odd taps of a Blackman-windowed half-band sinc; the even ones are
    // zero but the centre, so every other output frame is an input frame.
    const double length = 4.0 * kTaps;
    for (int k = 0; k < 2 * kTaps; ++k) {
        const double m = 2 * kTaps - 1 - 2 * k; // odd, from 2 kTaps - 1 down
        const double sinc = std::sin(M_PI * m / 2) / (M_PI * m / 2);
        const double window =
            0.42 + 0.5 * std::cos(2 * M_PI * m / length) + 0.08 * std::cos(4 * M_PI * m / length);
        taps_[k] = static_cast<float>(sinc * window);
    }
    const float sum = std::accumulate(taps_.begin(), taps_.end(), 0.0f);
    for (float& tap : taps_) {
        tap /= sum; // a steady level stays as it was
    }
    Reset();
}

void StereoUpsampler::Reset() {
    for (auto& line : line_) {
        line.assign(2 * kTaps, 0.0f);
    }
}

void StereoUpsampler::Run(const float* in, int frames, float* out) {
    for (int channel = 0; channel < 2; ++channel) {
        std::vector<float>& line = line_[channel];
        line.resize(2 * kTaps + frames);
        for (int i = 0; i < frames; ++i) {
            line[2 * kTaps + i] = in[2 * i + channel];
        }
        for (int i = 0; i < frames; ++i) {
            const float* window = line.data() + i + 1; // the last 2 kTaps frames up to input i
            float between = 0;
            for (int k = 0; k < kTaps; ++k) { // the filter is symmetric
                between += taps_[k] * (window[k] + window[2 * kTaps - 1 - k]);
            }
            out[4 * i + channel] = window[kTaps - 1];
            out[4 * i + 2 + channel] = between;
        }
        line.erase(line.begin(), line.begin() + frames);
    }
}

} // namespace pelloria
