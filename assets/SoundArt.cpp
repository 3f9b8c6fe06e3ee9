#include "assets/SoundArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace pelloria::assets {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kPeak = 0.62; // every effect is levelled to this peak

// A tiny synthesizer: tones with pitch glides, filtered noise, envelopes.
class Voice {
public:
    explicit Voice(double seconds)
        : samples_(static_cast<std::size_t>(seconds * kSoundRate), 0.0) {}

    // A tone from `from` to `to` Hz (exponential glide), attack and decay in seconds.
    void Tone(double start, double length, double from, double to, double gain, double attack,
              double decay, double brightness = 0.0) {
        double phase = 0;
        const int first = static_cast<int>(start * kSoundRate);
        const int count = static_cast<int>(length * kSoundRate);
        for (int i = 0; i < count && first + i < static_cast<int>(samples_.size()); ++i) {
            const double t = static_cast<double>(i) / kSoundRate;
            const double f = from * std::pow(to / from, t / length);
            phase += 2 * kPi * f / kSoundRate;
            const double envelope =
                std::min(1.0, t / std::max(attack, 1e-4)) * std::exp(-t / decay);
            const double wave = std::sin(phase) + brightness * 0.3 * std::sin(2 * phase) +
                                brightness * 0.15 * std::sin(3 * phase);
            samples_[first + i] += gain * envelope * wave;
        }
    }
    // Noise through a one-pole low-pass whose cutoff glides.
    void Noise(double start, double length, double cutoffFrom, double cutoffTo, double gain,
               double attack, double decay, bool highPass = false) {
        std::uint32_t seed = 12345 + static_cast<std::uint32_t>(start * 1000);
        double low = 0;
        const int first = static_cast<int>(start * kSoundRate);
        const int count = static_cast<int>(length * kSoundRate);
        for (int i = 0; i < count && first + i < static_cast<int>(samples_.size()); ++i) {
            const double t = static_cast<double>(i) / kSoundRate;
            seed = seed * 1664525u + 1013904223u;
            const double white = (seed >> 8) / 8388608.0 - 1.0;
            const double cutoff = cutoffFrom + (cutoffTo - cutoffFrom) * t / length;
            const double a = 1.0 - std::exp(-2 * kPi * cutoff / kSoundRate);
            low += a * (white - low);
            const double envelope =
                std::min(1.0, t / std::max(attack, 1e-4)) * std::exp(-t / decay);
            samples_[first + i] += gain * envelope * (highPass ? white - low : low);
        }
    }
    // Levels the peak and fades the last few milliseconds to silence.
    std::vector<double> Finish() {
        double peak = 1e-9;
        for (double s : samples_) {
            peak = std::max(peak, std::fabs(s));
        }
        const std::size_t fade = std::min<std::size_t>(samples_.size(), kSoundRate / 200);
        for (std::size_t i = 0; i < samples_.size(); ++i) {
            samples_[i] *= kPeak / peak;
            if (i + fade >= samples_.size()) {
                samples_[i] *= static_cast<double>(samples_.size() - i) / fade;
            }
        }
        return samples_;
    }

private:
    std::vector<double> samples_;
};

double Note(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

} // namespace

std::vector<std::uint8_t> EncodeWav(const std::vector<double>& samples) {
    const auto dataSize = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> file;
    auto put = [&file](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            file.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        }
    };
    file.insert(file.end(), {'R', 'I', 'F', 'F'});
    put(36 + dataSize, 4);
    file.insert(file.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put(16, 4);
    put(1, 2); // PCM
    put(1, 2); // mono
    put(kSoundRate, 4);
    put(kSoundRate * 2, 4);
    put(2, 2);
    put(16, 2);
    file.insert(file.end(), {'d', 'a', 't', 'a'});
    put(dataSize, 4);
    for (double s : samples) {
        const auto value = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32767));
        put(static_cast<std::uint16_t>(value), 2);
    }
    return file;
}

std::vector<std::uint8_t> SoundEffect(int number) {
    switch (number) {
    case 0: { // balls appear or slide: a soft bubbly blip
        Voice v(0.09);
        v.Tone(0, 0.09, 700, 1150, 1.0, 0.004, 0.03, 0.3);
        return EncodeWav(v.Finish());
    }
    case 1: { // new rows arrive: a low sliding double tone
        Voice v(0.32);
        v.Tone(0, 0.16, Note(57), Note(55), 0.8, 0.01, 0.08, 0.6);
        v.Tone(0.12, 0.2, Note(52), Note(50), 0.8, 0.01, 0.1, 0.6);
        v.Noise(0, 0.08, 300, 150, 0.4, 0.002, 0.03);
        return EncodeWav(v.Finish());
    }
    case 2: { // a small fanfare: a bright rising arpeggio
        Voice v(0.75);
        const int notes[] = {72, 76, 79, 84};
        for (int i = 0; i < 4; ++i) {
            v.Tone(i * 0.09, 0.75 - i * 0.09, Note(notes[i]), Note(notes[i]), 0.5, 0.005,
                   i == 3 ? 0.3 : 0.12, 0.8);
        }
        return EncodeWav(v.Finish());
    }
    case 3: { // a colour removed: a clear chime
        Voice v(1.0);
        const double f = Note(84);
        v.Tone(0, 1.0, f, f, 0.6, 0.002, 0.35);
        v.Tone(0, 1.0, f * 2.76, f * 2.76, 0.25, 0.002, 0.15);
        v.Tone(0, 1.0, f * 5.4, f * 5.4, 0.12, 0.002, 0.07);
        v.Tone(0.12, 0.88, Note(91), Note(91), 0.35, 0.002, 0.3);
        return EncodeWav(v.Finish());
    }
    case 4: { // a shot, and a ball starting to fall: a short whoosh
        Voice v(0.26);
        v.Noise(0, 0.26, 600, 3200, 1.0, 0.06, 0.09);
        return EncodeWav(v.Finish());
    }
    case 5: { // a button: a crisp click
        Voice v(0.05);
        v.Noise(0, 0.006, 6000, 6000, 0.8, 0.0005, 0.002, true);
        v.Tone(0, 0.05, 2100, 1800, 0.6, 0.0005, 0.012);
        return EncodeWav(v.Finish());
    }
    case 6: { // a ball bursts: a bubble pop
        Voice v(0.11);
        v.Tone(0, 0.11, 1300, 320, 1.0, 0.001, 0.035);
        v.Noise(0, 0.015, 5000, 3000, 0.5, 0.0005, 0.004, true);
        return EncodeWav(v.Finish());
    }
    case 7: { // the game is lost: a gentle falling phrase
        Voice v(0.9);
        const int notes[] = {67, 63, 60, 55};
        for (int i = 0; i < 4; ++i) {
            v.Tone(i * 0.17, 0.9 - i * 0.17, Note(notes[i]), Note(notes[i]), 0.5, 0.01,
                   i == 3 ? 0.3 : 0.14, 0.5);
        }
        return EncodeWav(v.Finish());
    }
    case 8: { // a shot that burst nothing: a soft thud
        Voice v(0.16);
        v.Tone(0, 0.16, 140, 60, 1.0, 0.002, 0.05);
        v.Noise(0, 0.04, 900, 300, 0.35, 0.001, 0.012);
        return EncodeWav(v.Finish());
    }
    default: { // 9, a score digit bouncing: a light tick
        Voice v(0.035);
        v.Tone(0, 0.035, 3200, 2900, 1.0, 0.0005, 0.007);
        return EncodeWav(v.Finish());
    }
    }
}

std::vector<std::uint8_t> WarningSound() {
    Voice v(0.22);
    v.Tone(0, 0.08, 220, 220, 0.6, 0.002, 0.2, 1.0);
    v.Tone(0.11, 0.1, 196, 196, 0.6, 0.002, 0.2, 1.0);
    return EncodeWav(v.Finish());
}

} // namespace pelloria::assets
