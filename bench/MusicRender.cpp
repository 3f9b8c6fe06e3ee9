// The game's pieces rendered to WAV files by our MIDI player, with the
// installed General MIDI font and with the pack's font cut to the pieces'
// instruments, at the same settings (44.1 kHz out, music volume 4 of 9), and
// compared: level and the spectrum in octave bands, each piece's first
// seconds, and sample by sample between two renders and between the fonts. Given a
// folder of renders by an earlier build, compares ours with the pack's font to
// them too. Usage: bench_music_render [PACK_DIR [OUT_DIR [SECONDS [EARLIER_DIR]]]]
// (defaults: the build's data, /tmp/pelloria-music, 20, none). Runs on SDL's
// disk driver.

#include "platform/AudioDevice.h"
#include "platform/AudioMixer.h"
#include "platform/Sequencer.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using pelloria::Sequencer;

// What the mixer sends to the output, from the moment capture starts.
struct Capture {
    // Guards samples, wanted and on, which are shared between Keep, the tap the mixer calls, and
    // Render.
    std::mutex lock;
    // Left and right alternate, so a frame is two entries and wanted counts entries: 20 seconds
    // give 20 × 44100 × 2 = 1,764,000.
    std::vector<Sint16> samples; // stereo
    std::size_t wanted = 0;
    // Set only from a successful Play until enough is captured, so output before and after the
    // piece is not kept.
    bool on = false;
};
Capture capture;

// Appends whole blocks, so samples may end up to one block past wanted; Render trims the excess.
void Keep(void*, const std::int16_t* stereo, int frames) {
    std::lock_guard<std::mutex> guard(capture.lock);
    if (!capture.on || capture.samples.size() >= capture.wanted) {
        return;
    }
    capture.samples.insert(capture.samples.end(), stereo, stereo + 2 * frames);
}

// Writes the 44-byte PCM header (format 1, 2 channels, 44100 Hz, 44100 × 4 bytes a second, 4-byte
// frames, 16 bits) and then the samples.
void WriteWav(const std::filesystem::path& path, const std::vector<Sint16>& stereo) {
    std::ofstream file(path, std::ios::binary);
    auto put = [&file](std::uint32_t value, int size) {
        file.write(reinterpret_cast<char*>(&value), size);
    };
    // Two bytes an entry: 1,764,000 entries make 3,528,000 bytes, and the RIFF size adds the 36
    // header bytes that follow it.
    const auto bytes = static_cast<std::uint32_t>(stereo.size() * 2);
    file.write("RIFF", 4), put(36 + bytes, 4), file.write("WAVEfmt ", 8);
    put(16, 4), put(1, 2), put(2, 2), put(44100, 4), put(44100 * 4, 4), put(4, 2), put(16, 2);
    file.write("data", 4), put(bytes, 4);
    file.write(reinterpret_cast<const char*>(stereo.data()), bytes);
}

// Clears the capture and sets its length before Open, turns capture on only once Play succeeds,
// and polls every 20 ms until Keep has gathered enough. A piece that fails to open or play gives
// an empty render.
std::vector<Sint16> Render(Sequencer& sequencer, const std::filesystem::path& piece, int seconds) {
    {
        std::lock_guard<std::mutex> guard(capture.lock);
        capture.samples.clear();
        capture.wanted = static_cast<std::size_t>(seconds) * 44100 * 2;
    }
    if (!sequencer.Open(piece) || !sequencer.Play()) {
        std::printf("%s does not play\n", piece.c_str());
        return {};
    }
    {
        std::lock_guard<std::mutex> guard(capture.lock);
        capture.on = true;
    }
    while (true) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::lock_guard<std::mutex> guard(capture.lock);
        if (capture.samples.size() >= capture.wanted) {
            capture.on = false;
            break;
        }
    }
    sequencer.Close();
    std::lock_guard<std::mutex> guard(capture.lock);
    // Trims the last block's excess, so every render of one length has exactly wanted entries; the
    // comparison with an earlier build depends on that when it checks sizes.
    capture.samples.resize(capture.wanted);
    return capture.samples;
}

// A WAV file as WriteWav writes it; nothing when it is not one.
std::vector<Sint16> ReadWav(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    // Checks only the size and the RIFF tag, then takes everything past the 44-byte header as
    // samples; an odd trailing byte is dropped by the division.
    if (bytes.size() < 44 || std::string(bytes.data(), 4) != "RIFF") {
        return {};
    }
    std::vector<Sint16> stereo((bytes.size() - 44) / 2);
    std::memcpy(stereo.data(), bytes.data() + 44, stereo.size() * 2);
    return stereo;
}

// An in-place radix-2 forward transform; n must be a power of two, here 4096. The first loop puts
// the entries in bit-reversed order, with j carrying the reversed count of i: for n = 8, 1 swaps
// with 4, 3 with 6, and 2 stays.
void Fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        if (i < j) {
            std::swap(a[i], a[j]);
        }
    }
    // Each stage merges halves of length len/2, and w steps through the twiddle factors
    // e^(-2πik/len).
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2 * M_PI / static_cast<double>(len));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w = 1;
            for (std::size_t k = 0; k < len / 2; ++k, w *= step) {
                const auto u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v, a[i + k + len / 2] = u - v;
            }
        }
    }
}

// Band b covers 31.25 × 2^b up to 31.25 × 2^(b+1) Hz; the top band is cut off at 22,050 Hz.
constexpr int kBands = 10; // octaves from 31 Hz to 16 kHz

// Energy per octave band in dB, over Hann windows of the mono sum.
std::vector<double> Spectrum(const std::vector<Sint16>& stereo) {
    constexpr std::size_t kWindow = 4096;
    // Starting at 1e-12 keeps an empty band at -120 dB rather than minus infinity.
    std::vector<double> bands(kBands, 1e-12);
    // The windows do not overlap, and a tail shorter than one window is ignored.
    for (std::size_t at = 0; at + 2 * kWindow <= stereo.size(); at += 2 * kWindow) {
        std::vector<std::complex<double>> a(kWindow);
        for (std::size_t i = 0; i < kWindow; ++i) {
            const double hann = 0.5 - 0.5 * std::cos(2 * M_PI * i / (kWindow - 1));
            // The left and right sum is divided by 65536, which scales it into the range -1 to 1.
            a[i] = hann * (stereo[at + 2 * i] + stereo[at + 2 * i + 1]) / 65536.0;
        }
        Fft(a);
        // The DC bin is skipped. Bin 1 (10.8 Hz) and bin 2 (21.5 Hz) give negative bands and are
        // dropped, while bin 3 (32.3 Hz, log2 ≈ 0.05) goes to band 0.
        for (std::size_t k = 1; k < kWindow / 2; ++k) {
            const double hz = 44100.0 * k / kWindow;
            const int band = static_cast<int>(std::floor(std::log2(hz / 31.25)));
            if (band >= 0 && band < kBands) {
                bands[band] += std::norm(a[k]);
            }
        }
    }
    for (double& band : bands) {
        band = 10 * std::log10(band);
    }
    return bands;
}

double RmsDb(const std::vector<Sint16>& samples) {
    double sum = 1e-12;
    for (Sint16 s : samples) {
        sum += static_cast<double>(s) * s;
    }
    // The level is relative to full scale 32768. The 1e-12 keeps silence finite, and the max keeps
    // an empty vector from dividing by zero.
    return 10 * std::log10(sum / std::max<std::size_t>(1, samples.size()) / (32768.0 * 32768.0));
}

void Compare(const std::string& name, const std::vector<Sint16>& before,
             const std::vector<Sint16>& after) {
    const auto a = Spectrum(before), b = Spectrum(after);
    std::printf("%-16s level %6.1f %6.1f  bands", name.c_str(), RmsDb(before), RmsDb(after));
    double worst = 0;
    for (int band = 0; band < kBands; ++band) {
        std::printf(" %+5.1f", b[band] - a[band]);
        // Both signs count: worst is the largest absolute band difference.
        worst = std::max(worst, std::abs(b[band] - a[band]));
    }
    std::printf("  (largest band difference %.1f dB)\n", worst);
}

// The two renders start at slightly different moments of the output: they
// are aligned at their first sound, then compared sample by sample.
void SampleDifference(const std::vector<Sint16>& before, const std::vector<Sint16>& after) {
    // Finds the first entry above 8 in magnitude and rounds its index down to even, so left stays
    // aligned with left: index 5 becomes 4. A render with no such sample gives its size, and the
    // compared length is then zero.
    auto firstSound = [](const std::vector<Sint16>& samples) {
        const auto at = std::find_if(samples.begin(), samples.end(),
                                     [](Sint16 sample) { return std::abs(sample) > 8; });
        return static_cast<std::size_t>(at - samples.begin()) & ~std::size_t{1};
    };
    const std::size_t a = firstSound(before), b = firstSound(after);
    const std::size_t length = std::min(before.size() - a, after.size() - b);
    std::size_t same = 0;
    int largest = 0;
    std::vector<Sint16> difference(length);
    for (std::size_t i = 0; i < length; ++i) {
        // The difference can reach ±65535, so it is clamped before being stored as a 16-bit
        // difference signal for RmsDb.
        const int d = before[a + i] - after[b + i];
        same += d == 0;
        largest = std::max(largest, std::abs(d));
        difference[i] = static_cast<Sint16>(std::clamp(d, -32768, 32767));
    }
    std::printf("%16s %.2f %% of samples equal, largest difference %d, difference level "
                "%.1f dB\n",
                "",
                100.0 * static_cast<double>(same) /
                    static_cast<double>(std::max<std::size_t>(1, length)),
                largest, RmsDb(difference));
}

} // namespace

int main(int argc, char** argv) {
    const std::filesystem::path pack =
        argc > 1 ? std::filesystem::path(argv[1])
                 : std::filesystem::path(argv[0]).parent_path() / ".." / "data";
    std::error_code error;
    if (!std::filesystem::is_directory(pack / "music", error)) {
        std::printf("no music folder in %s\n", pack.c_str());
        return 1;
    }
    const std::filesystem::path out = argc > 2 ? argv[2] : "/tmp/pelloria-music";
    const int seconds = argc > 3 ? std::atoi(argv[3]) : 20;
    // Set before the device opens: the disk driver writes to /dev/null, so the mixer's output
    // reaches only the tap.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    if (!pelloria::AudioDevice::Instance().OpenNow()) {
        std::puts("no audio device");
        return 1;
    }
    pelloria::AudioMixer::SetTap(Keep, nullptr);
    // Four ninths of kFullLevel by integer steps: 4 × 65535 / 9 gives 29126, which is then scaled
    // by kFullLevel / 65535.
    pelloria::AudioMixer::SetMusicLevel(4 * 65535 / 9 * pelloria::AudioMixer::kFullLevel / 65535);
    std::filesystem::create_directories(out);
    std::vector<std::filesystem::path> pieces;
    for (const auto& entry : std::filesystem::directory_iterator(pack / "music")) {
        if (entry.path().extension() == ".mid") {
            pieces.push_back(entry.path());
        }
    }
    // Sorting keeps index i of wholes, again and cuts on the same piece and makes the output
    // follow name order.
    std::sort(pieces.begin(), pieces.end());
    std::vector<std::vector<Sint16>> wholes, again, cuts;
    {
        auto whole = pelloria::MakeFluidSequencer(); // the installed font
        for (const auto& piece : pieces) {
            wholes.push_back(Render(*whole, piece, seconds));
        }
        // Twice: what the comparison finds between two renders of one font.
        for (const auto& piece : pieces) {
            again.push_back(Render(*whole, piece, seconds));
        }
    }
    const std::filesystem::path cutFont = pack / "music" / "instruments.sf2";
    if (std::filesystem::is_regular_file(cutFont, error)) {
        // Set before the second sequencer is made.
        pelloria::AudioDevice::PreferSoundFont(std::filesystem::absolute(cutFont).string());
        auto cut = pelloria::MakeFluidSequencer(); // the pack's font, cut to the pieces
        for (const auto& piece : pieces) {
            cuts.push_back(Render(*cut, piece, seconds));
        }
    } else {
        std::printf("no %s: the game plays with the installed font\n", cutFont.c_str());
    }
    std::printf("levels in dB; octave bands from 31 Hz, the second less the first in dB\n");
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // The installed-font renders are written even when there is no cut font; in that case the
        // program returns without any comparison, including the two renders of one font.
        WriteWav(out / (pieces[i].stem().string() + "-whole-font.wav"), wholes[i]);
    }
    if (cuts.empty()) {
        return 0;
    }
    std::printf("ours twice with the installed font: level, bands, and the difference of the "
                "aligned samples\n");
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        Compare(pieces[i].stem().string(), wholes[i], again[i]);
        SampleDifference(wholes[i], again[i]);
    }
    std::printf("ours with the installed font against ours with the pack's cut font: level, "
                "bands, and the difference of the aligned samples\n");
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const std::string name = pieces[i].stem().string();
        WriteWav(out / (name + "-cut-font.wav"), cuts[i]);
        Compare(name, wholes[i], cuts[i]);
        SampleDifference(wholes[i], cuts[i]);
    }
    // The earlier renders are looked up by the names this program gives its cut-font files.
    if (argc > 4) {
        std::printf("ours with the pack's cut font against the earlier build's render in %s: "
                    "level, bands, and the difference of the aligned samples\n",
                    argv[4]);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const std::string name = pieces[i].stem().string();
            const auto earlier = ReadWav(std::filesystem::path(argv[4]) / (name + "-cut-font.wav"));
            // A missing or unreadable file reads as empty, and a render made with another SECONDS
            // differs in size; either way that piece is skipped.
            if (earlier.size() != cuts[i].size()) {
                std::printf("%s: no earlier render of the same length\n", name.c_str());
                continue;
            }
            Compare(name, earlier, cuts[i]);
            SampleDifference(earlier, cuts[i]);
        }
    }
    return 0;
}
