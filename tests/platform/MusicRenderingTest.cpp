#include "platform/RenderAhead.h"
#include "platform/StereoUpsampler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

using namespace pelloria;
using namespace std::chrono_literals;

namespace {

// Level in dB of a tone at `hz` (or of its mirror image) in a block of mono
// samples at `rate`, by correlation over a Hann window (which keeps a loud
// tone from leaking into a weak one far from it).
double ToneDb(const std::vector<float>& mono, double hz, double rate) {
    double re = 0, im = 0;
    const double n = static_cast<double>(mono.size());
    for (std::size_t i = 0; i < mono.size(); ++i) {
        const double hann = 1 - std::cos(2 * M_PI * i / n); // twice the window: gain 1
        re += hann * mono[i] * std::cos(2 * M_PI * hz * i / rate);
        im += hann * mono[i] * std::sin(2 * M_PI * hz * i / rate);
    }
    return 20 * std::log10(2 * std::hypot(re, im) / n + 1e-12);
}

// A tone at 22.05 kHz doubled to 44.1, in blocks as the music renders it:
// the left channel of what comes out, after the filter has filled.
std::vector<float> Doubled(double hz, float right) {
    StereoUpsampler upsampler;
    constexpr int kFrames = 2048;
    std::vector<float> in(2 * kFrames), out(4 * kFrames), left;
    for (int block = 0; block < 3; ++block) {
        for (int i = 0; i < kFrames; ++i) {
            in[2 * i] = static_cast<float>(std::sin(2 * M_PI * hz * (block * kFrames + i) / 22050));
            in[2 * i + 1] = right;
        }
        upsampler.Run(in.data(), kFrames, out.data());
        for (int i = 0; block > 0 && i < 2 * kFrames; ++i) {
            left.push_back(out[2 * i]);
            EXPECT_FLOAT_EQ(out[2 * i + 1], right); // channels stay apart
        }
    }
    return left;
}

} // namespace

TEST(StereoUpsampler, TonesPassAtTheirLevelAndTheirMirrorImagesAreGone) {
    for (double hz : {100.0, 1000.0, 5000.0, 9000.0}) {
        const std::vector<float> out = Doubled(hz, 0.25f);
        EXPECT_NEAR(ToneDb(out, hz, 44100), 0.0, 0.05) << hz;
        // The mirror image a plain doubling leaves at 22.05 kHz less the tone.
        EXPECT_LT(ToneDb(out, 22050 - hz, 44100), -70.0) << hz;
    }
}

TEST(RenderAhead, TheCallbackGetsTheBlocksInOrderAndAStopDropsWhatWasReady) {
    std::atomic<int> next{0};
    RenderAhead ahead(
        [&next](float* stereo, int frames) {
            for (int i = 0; i < frames; ++i) {
                stereo[2 * i] = static_cast<float>(next);
                stereo[2 * i + 1] = static_cast<float>(-next++);
            }
        },
        64, 3);
    std::vector<float> got(2 * 50);
    EXPECT_EQ(ahead.Take(got.data(), 50), 0); // nothing until started
    EXPECT_TRUE(ahead.Empty());
    ahead.Start();
    int expected = 0;
    for (int round = 0; round < 20; ++round) { // ten times what the ring holds
        int taken = 0;
        for (int tries = 0; tries < 2000 && taken == 0; ++tries) {
            taken = ahead.Take(got.data(), 50);
            if (taken == 0) {
                std::this_thread::sleep_for(1ms);
            }
        }
        ASSERT_GT(taken, 0);
        for (int i = 0; i < taken; ++i, ++expected) {
            ASSERT_EQ(got[2 * i], static_cast<float>(expected));
            ASSERT_EQ(got[2 * i + 1], static_cast<float>(-expected));
        }
    }
    ahead.Stop();
    EXPECT_TRUE(ahead.Empty());
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(ahead.Take(got.data(), 50), 0); // nor does it render on
}
