// How long after Play an effect's first samples are mixed: the sound system
// then holds one more buffer of AudioDevice::kBufferFrames before it is heard.
// Prints the medians of 30 plays close together and of 5 after a rest. Runs on
// SDL's disk driver into /dev/null, or on the driver SDL_AUDIODRIVER names.

#include "engine/OSoundPlayer.h"
#include "platform/AudioDevice.h"
#include "platform/AudioMixer.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
std::atomic<long long> firstLoud{0};

void PostMix(void*, const std::int16_t* samples, int frames) {
    for (int i = 0; i < 2 * frames; ++i) {
        if (std::abs(samples[i]) > 1000) {
            long long expected = 0;
            firstLoud.compare_exchange_strong(expected,
                                              std::chrono::duration_cast<std::chrono::microseconds>(
                                                  Clock::now().time_since_epoch())
                                                  .count());
            return;
        }
    }
}

} // namespace

int main() {
    setenv("SDL_AUDIODRIVER", "disk", 0); // another driver when asked for
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    if (!pelloria::AudioDevice::Instance().OpenNow()) {
        std::puts("no audio device");
        return 1;
    }
    // A square wave of 0.05 s, 16-bit mono at 44.1 kHz.
    std::vector<Sint16> samples(2205);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = (i / 50) % 2 ? 12000 : -12000;
    }
    const std::uint32_t bytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::ofstream file("/tmp/pelloria-latency.wav", std::ios::binary);
    auto put = [&file](std::uint32_t value, int size) {
        file.write(reinterpret_cast<char*>(&value), size);
    };
    file.write("RIFF", 4), put(36 + bytes, 4), file.write("WAVEfmt ", 8);
    put(16, 4), put(1, 2), put(1, 2), put(44100, 4), put(88200, 4), put(2, 2), put(16, 2);
    file.write("data", 4), put(bytes, 4);
    file.write(reinterpret_cast<char*>(samples.data()), bytes);
    file.close();

    pelloria::OSoundPlayer player;
    player.Load(0, "/tmp/pelloria-latency.wav");
    player.SetVolume(65535);
    pelloria::AudioMixer::SetTap(PostMix, nullptr);
    // Plays close together keep the output running; after a longer rest it
    // has closed, and the play must open it again.
    const auto measure = [&player](const char* label, std::chrono::milliseconds gap, int plays) {
        std::vector<double> delays;
        for (int i = 0; i < plays; ++i) {
            std::this_thread::sleep_for(gap);
            firstLoud = 0;
            const auto start = Clock::now();
            player.Play(0, true);
            while (firstLoud == 0) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            const double ms = (firstLoud - std::chrono::duration_cast<std::chrono::microseconds>(
                                               start.time_since_epoch())
                                               .count()) /
                              1000.0;
            delays.push_back(ms);
        }
        std::sort(delays.begin(), delays.end());
        std::printf(
            "%s: Play to first mixed samples: median %.1f ms, worst %.1f ms; buffer %d "
            "frames = %.1f ms\n",
            label, delays[delays.size() / 2], delays.back(), pelloria::AudioDevice::kBufferFrames,
            1000.0 * pelloria::AudioDevice::kBufferFrames / pelloria::AudioDevice::kFrequency);
    };
    measure("every 80 ms", std::chrono::milliseconds(80), 30);
    measure("after a rest", std::chrono::milliseconds(5500), 5);
    pelloria::AudioDevice::Instance().Close();
    return 0;
}
