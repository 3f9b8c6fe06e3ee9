/*
 * Builds a tiny SoundFont 2 file byte by byte, cuts it to chosen presets with SoundFontSubset, and
 * loads whole and cut fonts into FluidSynth to compare them. TinyFont writes the RIFF tree of
 * preset, instrument and sample tables; Synth writes a font to a temporary file, loads it, lists
 * its presets and renders two held notes. The cases check that asked presets are kept and render
 * identically, that missing ones bring their fallback, that damaged fonts give no result, and,
 * when a General MIDI font is installed, that a cut of it sounds the same.
 */
#include "platform/SoundFontSubset.h"
#include "platform/AudioDevice.h"
#include "platform/FileBytes.h"

#include <fluidsynth.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace pelloria {
namespace {

// Little-endian: the low byte first, then the next; a negative value such as -500 goes out as its
// two's-complement low 16 bits.
void Put16(std::vector<std::uint8_t>& out, int value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    // Low half first, keeping the whole word little-endian as RIFF stores it.
    Put16(out, static_cast<int>(value & 0xFFFF));
    Put16(out, static_cast<int>(value >> 16));
}

// Names are 20-byte fields padded with zeros; the names built here are at most 11 characters, well
// inside the field.
void Name(std::vector<std::uint8_t>& out, const std::string& name) {
    out.insert(out.end(), name.begin(), name.end());
    out.insert(out.end(), 20 - name.size(), 0);
}

// A chunk is its four-byte id, the body's size as a little-endian 32-bit word, then the body.
void Chunk(std::vector<std::uint8_t>& out, const char* id, const std::vector<std::uint8_t>& body) {
    out.insert(out.end(), id, id + 4);
    Put32(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
}

// A LIST body begins with its four-byte type, followed by the chunks it holds.
std::vector<std::uint8_t> List(const char* type, const std::vector<std::uint8_t>& body) {
    std::vector<std::uint8_t> list(type, type + 4);
    list.insert(list.end(), body.begin(), body.end());
    return list;
}

// A small font: four presets, each on an instrument of its own, playing
// looped sine waves of different lengths and pitches; the drum kit's two
// samples are a stereo pair.
struct TinyFont {
    // instrument is an index into zones, not a bank or program.
    struct Preset {
        int bank, program, instrument;
    };
    // Bank 128 is the percussion bank, so the last preset is the standard drum kit.
    std::vector<Preset> presets{{0, 0, 0}, {0, 5, 1}, {0, 9, 2}, {128, 0, 3}};
    // Per instrument, the samples of its zones (one zone each).
    std::vector<std::vector<int>> zones{{0}, {1, 2}, {2}, {3, 4}};
    // Frames per sample index; sample 2 is used by instruments 1 and 2, which the subset must keep
    // only once.
    std::vector<int> lengths{600, 900, 700, 800, 800};

    std::vector<std::uint8_t> Build() const {
        std::vector<std::uint8_t> smpl, phdr, pbag, pgen, inst, ibag, igen, shdr;
        // Each preset record is 38 bytes: 20 of name, program, bank, first bag index, then 12 zero
        // bytes; preset p owns bag p, whose one generator, 41, names its instrument.
        for (std::size_t p = 0; p < presets.size(); ++p) {
            Name(phdr, "preset" + std::to_string(p));
            Put16(phdr, presets[p].program), Put16(phdr, presets[p].bank);
            Put16(phdr, static_cast<int>(p));
            phdr.insert(phdr.end(), 12, 0);
            Put16(pbag, static_cast<int>(p)), Put16(pbag, 0);
            Put16(pgen, 41), Put16(pgen, presets[p].instrument);
        }
        const int presetCount = static_cast<int>(presets.size());
        // The closing EOP record's bag index (4) ends the last preset's bag range, and the extra
        // pbag entry ends the last bag's generator range.
        Name(phdr, "EOP"), Put16(phdr, 0), Put16(phdr, 0), Put16(phdr, presetCount);
        phdr.insert(phdr.end(), 12, 0);
        Put16(pbag, presetCount), Put16(pbag, 0);
        int bag = 0;
        for (std::size_t i = 0; i < zones.size(); ++i) {
            Name(inst, "instrument" + std::to_string(i));
            // bag counts zones over all instruments so far, so instrument 1 starts at bag 1,
            // instrument 2 at bag 3 and instrument 3 at bag 4.
            Put16(inst, bag);
            for (std::size_t z = 0; z < zones[i].size(); ++z, ++bag) {
                // Each zone's bag records the first igen entry it owns; an entry is four bytes, so
                // size / 4 is the number written so far.
                Put16(ibag, static_cast<int>(igen.size() / 4)), Put16(ibag, 0);
                // Two-zone instruments pan the first zone to -500 and the second to 500.
                if (zones[i].size() == 2) { // one per side
                    Put16(igen, 17), Put16(igen, z == 0 ? -500 : 500);
                }
                Put16(igen, 54), Put16(igen, 1); // loops
                Put16(igen, 53), Put16(igen, zones[i][z]);
            }
        }
        // EOI carries the total of 6 bags so the last instrument's zone range ends, and the extra
        // ibag entry ends the last zone's generator range.
        Name(inst, "EOI"), Put16(inst, bag);
        Put16(ibag, static_cast<int>(igen.size() / 4)), Put16(ibag, 0);
        for (std::size_t s = 0; s < lengths.size(); ++s) {
            // Positions count 16-bit points, hence bytes / 2; with 92 zero bytes (46 points) after
            // each sample, sample 1 starts at 600 + 46 = 646.
            const auto start = static_cast<std::uint32_t>(smpl.size() / 2);
            for (int i = 0; i < lengths[s]; ++i) {
                // A sine of amplitude 12000 stepping 0.05 + 0.02 * s radians per point, so each
                // sample has its own pitch.
                Put16(smpl, static_cast<int>(12000 * std::sin(i * (0.05 + 0.02 * s))));
            }
            smpl.insert(smpl.end(), 92, 0);
            const auto end = start + static_cast<std::uint32_t>(lengths[s]);
            Name(shdr, "sample" + std::to_string(s));
            // Start, end, loop start 100 points in, loop end 50 before the end: sample 0 spans 0
            // to 600 and loops over 100 to 550.
            Put32(shdr, start), Put32(shdr, end), Put32(shdr, start + 100), Put32(shdr, end - 50);
            Put32(shdr, 22050);
            shdr.push_back(60), shdr.push_back(0);
            const bool left = s == 3, right = s == 4;
            // Sample 3 is the left of a pair linked to 4 and sample 4 the right linked to 3; the
            // others are mono with link 0.
            Put16(shdr, left ? 4 : right ? 3 : 0);
            Put16(shdr, left ? 4 : right ? 2 : 1);
        }
        Name(shdr, "EOS");
        // The closing EOS header is 46 bytes, its name and 26 zeros, the same length as every
        // sample header.
        shdr.insert(shdr.end(), 26, 0);
        std::vector<std::uint8_t> info, sdta, pdta, body{'s', 'f', 'b', 'k'};
        Chunk(info, "ifil", {2, 0, 1, 0});
        Chunk(info, "isng", {'E', 'M', 'U', '8', '0', '0', '0', 0});
        Chunk(info, "INAM", {'T', 'i', 'n', 'y', 0, 0});
        Chunk(sdta, "smpl", smpl);
        // Modulator records are 10 bytes and generator records 4; each modulator table holds only
        // a zero closing record, and each generator table gets a zero one appended.
        const std::vector<std::uint8_t> mod(10, 0), gen(4, 0);
        Chunk(pdta, "phdr", phdr), Chunk(pdta, "pbag", pbag), Chunk(pdta, "pmod", mod);
        std::vector<std::uint8_t> pgenEnd = pgen;
        pgenEnd.insert(pgenEnd.end(), gen.begin(), gen.end());
        Chunk(pdta, "pgen", pgenEnd), Chunk(pdta, "inst", inst), Chunk(pdta, "ibag", ibag);
        Chunk(pdta, "imod", mod);
        std::vector<std::uint8_t> igenEnd = igen;
        igenEnd.insert(igenEnd.end(), gen.begin(), gen.end());
        Chunk(pdta, "igen", igenEnd), Chunk(pdta, "shdr", shdr);
        Chunk(body, "LIST", List("INFO", info));
        Chunk(body, "LIST", List("sdta", sdta));
        Chunk(body, "LIST", List("pdta", pdta));
        std::vector<std::uint8_t> file;
        Chunk(file, "RIFF", body);
        return file;
    }
};

// A synthesizer with the font loaded from a file, rendering offline.
class Synth {
public:
    // Each synth writes its font to a temporary file of its own, named by process id and a running
    // count, because fluid_synth_sfload loads from a path.
    explicit Synth(const std::vector<std::uint8_t>& font) {
        static int files = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("pelloria-subset-" + std::to_string(::getpid()) + "-" + std::to_string(files++) +
                 ".sf2");
        std::ofstream(path_, std::ios::binary)
            .write(reinterpret_cast<const char*>(font.data()),
                   static_cast<std::streamsize>(font.size()));
        settings_ = new_fluid_settings();
        fluid_settings_setnum(settings_, "synth.sample-rate", 44100);
        synth_ = new_fluid_synth(settings_);
        // fluid_synth_sfload gives FLUID_FAILED when the font does not load, which Loaded tests.
        font_ = fluid_synth_sfload(synth_, path_.c_str(), 0);
    }
    // The synth is deleted before the settings it was made from.
    ~Synth() {
        delete_fluid_synth(synth_);
        delete_fluid_settings(settings_);
        std::filesystem::remove(path_);
    }
    bool Loaded() const { return font_ != FLUID_FAILED; }

    // Every preset of the loaded font, keyed by bank and program, with its name.
    std::map<std::pair<int, int>, std::string> Presets() const {
        std::map<std::pair<int, int>, std::string> presets;
        fluid_sfont_t* font = fluid_synth_get_sfont_by_id(synth_, font_);
        fluid_sfont_iteration_start(font);
        while (fluid_preset_t* preset = fluid_sfont_iteration_next(font)) {
            presets[{fluid_preset_get_banknum(preset), fluid_preset_get_num(preset)}] =
                fluid_preset_get_name(preset);
        }
        return presets;
    }

    // Two notes held past their samples' loops, then released.
    std::vector<std::int16_t> Play(int bank, int program) {
        // Percussion plays on channel 9, MIDI channel 10, where FluidSynth looks for drum kits by
        // default.
        const int channel = bank == 128 ? 9 : 0;
        fluid_synth_program_select(synth_, channel, font_, bank, program);
        // Half a second: 22050 stereo frames of two values each; the first quarter second holds
        // both notes, the second follows their release.
        std::vector<std::int16_t> out(2 * 44100 / 2);
        fluid_synth_noteon(synth_, channel, 60, 100);
        fluid_synth_noteon(synth_, channel, 67, 90);
        Render(out.data(), 44100 / 4);
        fluid_synth_noteoff(synth_, channel, 60);
        fluid_synth_noteoff(synth_, channel, 67);
        // 44100 / 2 values are the 11025 stereo frames the first Render wrote.
        Render(out.data() + 44100 / 2, 44100 / 4);
        // Cuts every voice so a later Play on this synth starts from silence.
        fluid_synth_all_sounds_off(synth_, -1);
        return out;
    }

private:
    void Render(std::int16_t* stereo, int frames) {
        // Left and right go into the same buffer, interleaved: left from offset 0, right from
        // offset 1, each stepping by 2.
        fluid_synth_write_s16(synth_, frames, stereo, 0, 2, stereo, 1, 2);
    }
    std::filesystem::path path_;
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    int font_ = FLUID_FAILED;
};

TEST(SoundFontSubset, KeepsTheAskedPresetsAndTheyPlayAsInTheWholeFont) {
    const std::vector<std::uint8_t> whole = TinyFont().Build();
    const std::vector<MidiPreset> asked{{0, 9}, {128, 0}, {0, 5}};
    const auto subset = SoundFontSubset(whole, asked);
    ASSERT_TRUE(subset);
    // Preset 0 and its sample are left out, so the cut font must be smaller.
    EXPECT_LT(subset->size(), whole.size());
    Synth full(whole), cut(*subset);
    ASSERT_TRUE(full.Loaded());
    ASSERT_TRUE(cut.Loaded());
    const std::map<std::pair<int, int>, std::string> expected{
        {{0, 5}, "preset1"}, {{0, 9}, "preset2"}, {{128, 0}, "preset3"}};
    EXPECT_EQ(cut.Presets(), expected);
    // Sample 2 serves two presets and is kept once; the pair keeps its link.
    for (const MidiPreset& preset : asked) {
        const auto a = full.Play(preset.bank, preset.program);
        const auto b = cut.Play(preset.bank, preset.program);
        EXPECT_EQ(a, b) << preset.bank << ":" << preset.program;
        // Makes sure the comparison above is not between two silent renders.
        EXPECT_NE(std::count(a.begin(), a.end(), 0), static_cast<long>(a.size()));
    }
}

TEST(SoundFontSubset, APresetTheFontLacksBringsWhatWouldPlayInItsPlace) {
    const std::vector<std::uint8_t> whole = TinyFont().Build();
    const struct {
        MidiPreset asked;
        std::pair<int, int> kept;
    } cases[] = {
        {{8, 5}, {0, 5}},      // another bank: bank 0's program
        {{0, 77}, {0, 0}},     // a program the font lacks: the first one
        {{128, 25}, {128, 0}}, // a drum kit it lacks: the standard kit
    };
    for (const auto& test : cases) {
        const std::vector<MidiPreset> asked{test.asked};
        const auto subset = SoundFontSubset(whole, asked);
        ASSERT_TRUE(subset);
        Synth cut(*subset);
        ASSERT_TRUE(cut.Loaded());
        const auto presets = cut.Presets();
        // Each case asks for one preset, so exactly one, the fallback, must remain.
        ASSERT_EQ(presets.size(), 1u);
        EXPECT_EQ(presets.begin()->first, test.kept);
    }
}

TEST(SoundFontSubset, ADamagedFontGivesNothing) {
    const std::vector<std::uint8_t> whole = TinyFont().Build();
    const std::vector<MidiPreset> asked{{0, 5}, {128, 0}};
    // Cut short anywhere.
    for (std::size_t size = 0; size < whole.size(); size += 37) {
        const std::vector<std::uint8_t> shortened(whole.begin(), whole.begin() + size);
        EXPECT_FALSE(SoundFontSubset(shortened, asked)) << size;
    }
    // An instrument, a sample or a zone pointing past its table.
    auto pointer = [&whole](const char* chunk, std::size_t offset, int value) {
        std::vector<std::uint8_t> damaged = whole;
        // Finds the chunk's id, skips the id and size (8 bytes) into its body, then writes a
        // little-endian 16-bit value at offset.
        const auto at = std::search(damaged.begin(), damaged.end(), chunk, chunk + 4) -
                        damaged.begin() + 8 + offset;
        damaged[at] = static_cast<std::uint8_t>(value);
        damaged[at + 1] = static_cast<std::uint8_t>(value >> 8);
        return damaged;
    };
    // pgen entry 1's value: preset 1's instrument becomes 40, though the font has only 4
    // instruments.
    EXPECT_FALSE(SoundFontSubset(pointer("pgen", 4 + 2, 40), asked));     // preset 1's instrument
    // igen entry 4, the sample generator of instrument 1's first zone, becomes 99 of only 5
    // samples.
    EXPECT_FALSE(SoundFontSubset(pointer("igen", 4 * 4 + 2, 99), asked)); // a zone's sample
    // pbag entry 1's generator index becomes 300, past the end of pgen.
    EXPECT_FALSE(SoundFontSubset(pointer("pbag", 4, 300), asked));        // a zone's generators
    // Preset record 1 starts at byte 38; its bag index sits 24 bytes in, after the name, program
    // and bank.
    EXPECT_FALSE(SoundFontSubset(pointer("phdr", 38 + 24, 900), asked));  // a preset's zones
    // No preset at all that would play.
    const std::vector<MidiPreset> drumsOnly{{128, 0}};
    TinyFont noDrums;
    noDrums.presets.pop_back();
    // Without the drum kit there is nothing to keep, and an empty font is not returned.
    EXPECT_FALSE(SoundFontSubset(noDrums.Build(), drumsOnly));
}

// The installed General MIDI font, cut to a few presets, plays them as the
// whole font does, in a fraction of its size.
TEST(SoundFontSubset, TheInstalledFontCutToAFewPresetsSoundsTheSame) {
    const std::string installed = AudioDevice::SoundFont();
    std::vector<std::uint8_t> whole;
    // The font is read only when it is at most 64 << 20 bytes, 64 MiB.
    if (installed.empty() || ReadFileBytes(installed, whole, 64 << 20) != FileRead::kOk) {
        GTEST_SKIP() << "no General MIDI font installed";
    }
    const std::vector<MidiPreset> asked{{0, 12}, {0, 33}, {0, 89}, {128, 0}};
    const auto subset = SoundFontSubset(whole, asked);
    ASSERT_TRUE(subset);
    // The cut must be under a quarter of the whole font's size.
    EXPECT_LT(subset->size() * 4, whole.size());
    Synth full(whole), cut(*subset);
    ASSERT_TRUE(cut.Loaded());
    EXPECT_EQ(cut.Presets().size(), asked.size());
    for (const MidiPreset& preset : asked) {
        EXPECT_EQ(full.Play(preset.bank, preset.program), cut.Play(preset.bank, preset.program))
            << preset.bank << ":" << preset.program;
    }
}

} // namespace
} // namespace pelloria
