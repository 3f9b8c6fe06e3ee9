/*
 * Composes four General MIDI songs entirely in code. Each Style sets the tempo, meter, key, an
 * eight-bar verse and bridge progression, instruments, accompaniment patterns and a seed. A
 * Composer walks a fixed song form through Section and Ending, which append absolutely timed notes
 * to four Track objects while now_ moves forward bar by bar. A linear congruential generator
 * seeded from the style picks rhythms, melody steps and velocities, so each song comes out
 * identical on every run. Compose then serialises a conductor track with tempo and meter, plus the
 * four instrument tracks, into one format-1 file.
 */
#include "assets/MusicArt.h"

#include <algorithm>
#include <array>
#include <map>

namespace pelloria::assets {

namespace {

// The division of the file, in ticks per quarter note. Tune lengths are counted in eighths, so one
// eighth is 240 ticks.
constexpr int kTicksPerBeat = 480;
// Zero-based channel 9 is the General MIDI percussion channel, where the note number picks the
// drum sound.
constexpr int kDrumChannel = 9;
// Semitone offsets of the seven major-scale degrees above the tonic, indexed by Pitch.
constexpr std::array<int, 7> kMajor = {0, 2, 4, 5, 7, 9, 11};

// One MIDI message at an absolute tick; Bytes turns the ticks into deltas after sorting.
struct Event {
    std::uint32_t tick;
    int order; // note-offs before note-ons at the same tick
    std::vector<std::uint8_t> bytes;
};

class Track {
public:
    // Adds a note-on (0x90) at start and a velocity-0 note-off (0x80) at start + length. The off
    // event gets order 0, so when a note ends on the tick where the next note of the same pitch
    // begins, the sort in Bytes switches the old one off first instead of cutting the new one.
    // Only the note number is clamped to 0..127; channel and velocity go into the bytes as given.
    void Note(int channel, std::uint32_t start, std::uint32_t length, int note, int velocity) {
        note = std::clamp(note, 0, 127);
        events_.push_back({start,
                           1,
                           {static_cast<std::uint8_t>(0x90 | channel),
                            static_cast<std::uint8_t>(note), static_cast<std::uint8_t>(velocity)}});
        events_.push_back(
            {start + length,
             0,
             {static_cast<std::uint8_t>(0x80 | channel), static_cast<std::uint8_t>(note), 0}});
    }
    // A program change at tick 0. Its order of 0 sorts it ahead of any note-on at tick 0.
    void Program(int channel, int program) {
        events_.push_back(
            {0,
             0,
             {static_cast<std::uint8_t>(0xC0 | channel), static_cast<std::uint8_t>(program)}});
    }
    // A controller change at tick 0, sorted ahead of notes the same way. Compose uses controller 7
    // (channel volume) and 91 (reverb depth).
    void Control(int channel, int control, int value) {
        events_.push_back({0,
                           0,
                           {static_cast<std::uint8_t>(0xB0 | channel),
                            static_cast<std::uint8_t>(control), static_cast<std::uint8_t>(value)}});
    }
    void Tempo(int bpm) {
        // The tempo meta event holds microseconds per quarter in three big-endian bytes: 116 bpm
        // gives 60000000 / 116 = 517241.
        const std::uint32_t micro = 60000000u / static_cast<std::uint32_t>(bpm);
        events_.push_back(
            {0,
             0,
             {0xFF, 0x51, 0x03, static_cast<std::uint8_t>(micro >> 16),
              static_cast<std::uint8_t>(micro >> 8), static_cast<std::uint8_t>(micro)}});
    }
    void Meter(int beats) {
        // Time signature meta event: numerator `beats`, the denominator as a power of two (2 means
        // quarter notes), 24 MIDI clocks per click and 8 thirty-seconds per quarter.
        events_.push_back({0, 0, {0xFF, 0x58, 0x04, static_cast<std::uint8_t>(beats), 2, 24, 8}});
    }

    // Serialises the track as an MTrk chunk. Events are sorted by tick, then by order; stable_sort
    // keeps insertion order among equal keys. Each event is preceded by its delta from the one
    // before, an end-of-track event follows at delta 0, and the chunk length is prefixed
    // big-endian. The sort reorders events_ in place.
    std::vector<std::uint8_t> Bytes() {
        std::stable_sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) {
            return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
        });
        std::vector<std::uint8_t> data;
        std::uint32_t last = 0;
        for (const Event& event : events_) {
            // Never negative, because the events are sorted by tick.
            PutVariable(data, event.tick - last);
            last = event.tick;
            data.insert(data.end(), event.bytes.begin(), event.bytes.end());
        }
        data.insert(data.end(), {0x00, 0xFF, 0x2F, 0x00});
        std::vector<std::uint8_t> chunk = {'M', 'T', 'r', 'k'};
        Put32(chunk, static_cast<std::uint32_t>(data.size()));
        chunk.insert(chunk.end(), data.begin(), data.end());
        return chunk;
    }

    static void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
        for (int shift : {24, 16, 8, 0}) {
            out.push_back(static_cast<std::uint8_t>(value >> shift));
        }
    }

private:
    // Writes a variable-length quantity: seven bits per byte, most significant group first, with
    // bit 7 set on every byte but the last. For example, 480 splits into groups 3 and 96 and is
    // written 0x83 0x60, while 0 is the single byte 0x00. Five bytes cover any 32-bit value.
    static void PutVariable(std::vector<std::uint8_t>& out, std::uint32_t value) {
        std::uint8_t bytes[5];
        int count = 0;
        do {
            bytes[count++] = static_cast<std::uint8_t>(value & 0x7F);
            value >>= 7;
        } while (value);
        for (int i = count - 1; i >= 0; --i) {
            out.push_back(static_cast<std::uint8_t>(bytes[i] | (i > 0 ? 0x80 : 0)));
        }
    }

    std::vector<Event> events_;
};

// These two enums select the accompaniment branch in Harmony and the beat in Drum.
enum class Chords { kPad, kArpeggio, kOffbeat, kWaltz };
enum class Drums { kPop, kBrushes, kBright, kWaltz };

// Everything that makes one song different. Scale degrees count from 0 at the tonic and may go
// past 6, which Pitch folds into the next octave. The programs are written unchanged into
// program-change messages.
struct Style {
    const char* fileName;
    int bpm;
    int beatsPerBar;
    int tonic;               // MIDI note of the key's tonic, bass octave
    std::vector<int> verse;  // scale degree of each bar's chord, eight bars
    std::vector<int> bridge; // eight bars
    int melodyProgram, chordProgram, bassProgram;
    Chords chords;
    Drums drums;
    std::uint32_t seed;
};

class Composer {
public:
    // The generator starts from the style's seed, so the same style always yields the same bytes.
    explicit Composer(const Style& style) : s_(style), random_(style.seed) {}

    std::vector<std::uint8_t> Compose() {
        Track conductor;
        conductor.Tempo(s_.bpm);
        conductor.Meter(s_.beatsPerBar);
        // Channels 0 to 2 use the track of the same index; each gets its instrument, its volume
        // and some reverb.
        for (auto [channel, program, volume] : {std::array<int, 3>{0, s_.melodyProgram, 100},
                                                {1, s_.chordProgram, 72},
                                                {2, s_.bassProgram, 92}}) {
            tracks_[channel].Program(channel, program);
            tracks_[channel].Control(channel, 7, volume);
            tracks_[channel].Control(channel, 91, 50); // a little room
        }
        // The drums get no program change; only volume and reverb are set on channel 9.
        tracks_[3].Control(kDrumChannel, 7, 84);
        tracks_[3].Control(kDrumChannel, 91, 30);

        // Both tunes are drawn before any section is laid down, so the random calls made inside
        // the sections cannot change them.
        const std::vector<int> verseTune = Melody(s_.verse, false);
        const std::vector<int> bridgeTune = Melody(s_.bridge, true);
        // Intro, verse twice, bridge, verse, bridge, verse, ending.
        Section(std::vector<int>(s_.verse.begin(), s_.verse.begin() + 4), {}, 1);
        Section(s_.verse, verseTune, 2);
        Section(s_.verse, Vary(verseTune), 2);
        Section(s_.bridge, bridgeTune, 3);
        Section(s_.verse, verseTune, 2);
        Section(s_.bridge, Vary(bridgeTune), 3);
        Section(s_.verse, verseTune, 2);
        Ending();

        // Header chunk: length 6, format 1 (simultaneous tracks), five tracks, and the division
        // 480 split into the bytes 0x01 and 0xE0.
        std::vector<std::uint8_t> file = {'M',
                                          'T',
                                          'h',
                                          'd',
                                          0,
                                          0,
                                          0,
                                          6,
                                          0,
                                          1,
                                          0,
                                          5,
                                          static_cast<std::uint8_t>(kTicksPerBeat >> 8),
                                          static_cast<std::uint8_t>(kTicksPerBeat & 0xFF)};
        // The track order matches the header's count of five, with the conductor first.
        for (Track* track : {&conductor, &tracks_[0], &tracks_[1], &tracks_[2], &tracks_[3]}) {
            const std::vector<std::uint8_t> bytes = track->Bytes();
            file.insert(file.end(), bytes.begin(), bytes.end());
        }
        return file;
    }

private:
    // Ticks in a bar: 1920 in 4/4, 1440 in 3/4.
    std::uint32_t Bar() const { return static_cast<std::uint32_t>(s_.beatsPerBar * kTicksPerBeat); }
    // One linear congruential step, wrapping modulo 2^32. The bits from 16 up are reduced modulo n
    // to give 0..n-1. Each call advances the state, so adding or removing a call changes every
    // later note.
    int Random(int n) {
        random_ = random_ * 1103515245u + 12345u;
        return static_cast<int>((random_ >> 16) % static_cast<std::uint32_t>(n));
    }
    // The MIDI note of scale step `step` (0 = tonic) above `base`.
    int Pitch(int base, int step) const {
        // Floor division, so negative steps fall into the octave below. Step -2 gives octave
        // (-8)/7 = -1 and degree index 5, i.e. base - 12 + 9 = base - 3. Step 9 gives octave 1 and
        // index 2, i.e. base + 16.
        const int octave = step >= 0 ? step / 7 : (step - 6) / 7;
        return base + 12 * octave + kMajor[static_cast<std::size_t>(step - octave * 7)];
    }

    // A tune as (scale step, length in eighths) pairs, bar after bar: chord
    // tones on strong beats, steps between, the last bar resting on the tonic.
    std::vector<int> Melody(const std::vector<int>& chords, bool bridge) {
        static const std::vector<std::vector<int>> kRhythms4 = {
            {2, 2, 2, 2},    {3, 1, 2, 2}, {2, 1, 1, 2, 2}, {4, 2, 2},
            {1, 1, 2, 2, 2}, {2, 2, 4},    {3, 1, 4}};
        static const std::vector<std::vector<int>> kRhythms3 = {
            {2, 2, 2}, {4, 2}, {2, 1, 1, 2}, {3, 1, 2}};
        // Every rhythm fills a bar exactly: the 4/4 patterns sum to eight eighths and the 3/4 ones
        // to six.
        const auto& rhythms = s_.beatsPerBar == 3 ? kRhythms3 : kRhythms4;
        std::vector<int> tune;
        // The starting step is the fifth (4) for bridges and the third (2) for verses; it steers
        // the first chord-tone choice.
        int step = bridge ? 4 : 2;
        for (std::size_t bar = 0; bar < chords.size(); ++bar) {
            const bool last = bar + 1 == chords.size();
            const std::vector<int>& rhythm =
                last ? std::vector<int>{s_.beatsPerBar * 2}
                     : rhythms[static_cast<std::size_t>(Random(static_cast<int>(rhythms.size())))];
            for (std::size_t n = 0; n < rhythm.size(); ++n) {
                const int chordRoot = chords[bar];
                if (last) {
                    // The final note goes to the upper tonic (7) if the tune was at the fifth or
                    // above, and to the tonic (0) otherwise.
                    step = 7 * (step >= 4 ? 1 : 0); // home
                } else if (n == 0) {
                    // A chord tone near the last note.
                    const int options[] = {chordRoot, chordRoot + 2, chordRoot + 4, chordRoot + 7};
                    int best = options[0];
                    for (int option : options) {
                        if (std::abs(option - step) < std::abs(best - step)) {
                            best = option;
                        }
                    }
                    step = best;
                } else {
                    // Inner notes move by -2..+2 scale steps.
                    step += Random(5) - 2;
                }
                // Keeps every step within -2..10 scale steps around the melody's tonic.
                step = std::clamp(step, -2, 10);
                tune.push_back(step);
                tune.push_back(rhythm[n]);
            }
        }
        return tune;
    }

    // The same tune with a few notes moved, for the repeats.
    std::vector<int> Vary(std::vector<int> tune) {
        // Only steps (the even indices) change, each with a chance of 1 in 6, by one step up or
        // down. The test `i + 4 < size` leaves the last two notes alone, so the tune still ends on
        // its home note.
        for (std::size_t i = 0; i + 4 < tune.size(); i += 2) {
            if (Random(6) == 0) {
                tune[i] = std::clamp(tune[i] + (Random(2) ? 1 : -1), -2, 10);
            }
        }
        return tune;
    }

    // Lays down harmony, bass and drums bar by bar from now_, then the melody from the same start,
    // and finally moves now_ past the section. The section's length comes from the chord count
    // alone, so an empty or shorter tune leaves those bars without melody.
    void Section(const std::vector<int>& chords, const std::vector<int>& tune, int energy) {
        const std::uint32_t start = now_;
        for (std::size_t bar = 0; bar < chords.size(); ++bar) {
            Harmony(now_ + static_cast<std::uint32_t>(bar) * Bar(), chords[bar]);
            Bass(now_ + static_cast<std::uint32_t>(bar) * Bar(), chords[bar], energy);
            Drum(now_ + static_cast<std::uint32_t>(bar) * Bar(), energy, bar + 1 == chords.size());
        }
        std::uint32_t at = start;
        for (std::size_t i = 0; i + 1 < tune.size(); i += 2) {
            // Converts eighths to ticks: a dotted quarter (3) is 720 ticks. The note sounds for
            // 9/10 of that (648 ticks) so that repeated pitches stay separate. The melody sits two
            // octaves above the tonic, with velocity 88..103.
            const std::uint32_t length =
                static_cast<std::uint32_t>(tune[i + 1]) * kTicksPerBeat / 2;
            tracks_[0].Note(0, at, length * 9 / 10, Pitch(s_.tonic + 24, tune[i]), 88 + Random(16));
            at += length;
        }
        now_ += static_cast<std::uint32_t>(chords.size()) * Bar();
    }

    // Builds the triad on `degree` (degree, +2, +4) one octave above the tonic and plays it in the
    // style's pattern.
    void Harmony(std::uint32_t bar, int degree) {
        const int base = s_.tonic + 12;
        const int notes[] = {Pitch(base, degree), Pitch(base, degree + 2), Pitch(base, degree + 4)};
        const std::uint32_t beat = kTicksPerBeat;
        switch (s_.chords) {
        case Chords::kPad:
            for (int note : notes) {
                // Held for the whole bar less 10 ticks.
                tracks_[1].Note(1, bar, Bar() - 10, note, 58);
            }
            break;
        case Chords::kArpeggio: {
            // Plays root, third, fifth, third on successive eighths, each note ringing for a
            // quarter so they overlap. Every third eighth in a group of four (i % 4 == 2) is an
            // octave higher.
            const int pattern[] = {0, 1, 2, 1, 0, 1, 2, 1};
            for (int i = 0; i < s_.beatsPerBar * 2; ++i) {
                tracks_[1].Note(1, bar + static_cast<std::uint32_t>(i) * beat / 2, beat,
                                notes[pattern[i % 8]] + (i % 4 == 2 ? 12 : 0), 62);
            }
            break;
        }
        case Chords::kOffbeat:
            for (int b = 0; b < s_.beatsPerBar; ++b) {
                for (int note : notes) {
                    // The whole triad on each off-beat, half a beat after the beat, lasting a
                    // third of a beat.
                    tracks_[1].Note(1, bar + static_cast<std::uint32_t>(b) * beat + beat / 2,
                                    beat / 3, note, 64);
                }
            }
            break;
        case Chords::kWaltz:
            // Beat one is left to the bass; the beats from two on get the triad an octave up.
            for (int b = 1; b < s_.beatsPerBar; ++b) {
                for (int note : notes) {
                    tracks_[1].Note(1, bar + static_cast<std::uint32_t>(b) * beat, beat * 2 / 3,
                                    note + 12, 56);
                }
            }
            break;
        }
    }

    void Bass(std::uint32_t bar, int degree, int energy) {
        // The bass plays an octave below the tonic.
        const int root = Pitch(s_.tonic - 12, degree);
        const int fifth = Pitch(s_.tonic - 12, degree + 4);
        const std::uint32_t beat = kTicksPerBeat;
        if (s_.beatsPerBar == 3) {
            // In 3/4 the bass plays one root note of two beats per bar.
            tracks_[2].Note(2, bar, beat * 2, root, 86);
            return;
        }
        // Otherwise the beat positions are fixed for four beats. There is a dotted-quarter root,
        // then on beat three the fifth from energy 2 up (the root otherwise). With energy 2 or
        // more, two eighths follow on beat four: the root, then the step above.
        tracks_[2].Note(2, bar, beat * 3 / 2, root, 88);
        tracks_[2].Note(2, bar + beat * 2, beat, energy >= 2 ? fifth : root, 80);
        if (energy >= 2) {
            tracks_[2].Note(2, bar + beat * 3, beat / 2, root, 74);
            tracks_[2].Note(2, bar + beat * 7 / 2, beat / 2, Pitch(s_.tonic - 12, degree + 1), 70);
        }
    }

    void Drum(std::uint32_t bar, int energy, bool lastBar) {
        // Every hit lasts 60 ticks. `beat` may be fractional, so 2.5 is 1200 ticks into the bar
        // and b + 0.66 is 316 ticks after beat b.
        auto hit = [this, bar](double beat, int sound, int velocity) {
            tracks_[3].Note(kDrumChannel, bar + static_cast<std::uint32_t>(beat * kTicksPerBeat),
                            60, sound, velocity);
        };
        // General MIDI percussion note numbers.
        constexpr int kKick = 36, kSnare = 38, kSideStick = 37, kClosedHat = 42, kOpenHat = 46,
                      kRide = 51, kClap = 39, kTriangle = 81, kShaker = 70, kCrash = 49;
        // The intro gets a single kick, except with waltz drums, which play their own quieter bar.
        if (energy == 1 && s_.drums != Drums::kWaltz) {
            hit(0, kKick, 70);
            return;
        }
        switch (s_.drums) {
        case Drums::kPop:
            for (int e = 0; e < 8; ++e) {
                hit(e * 0.5, kClosedHat, e % 2 ? 52 : 68);
            }
            // Outside bridges the kick on 2.5 has velocity 0, which MIDI reads as a note-off, so
            // it stays silent.
            hit(0, kKick, 92), hit(2, kKick, 86), hit(2.5, kKick, energy == 3 ? 70 : 0);
            hit(1, kSnare, 80), hit(3, kSnare, 84);
            break;
        case Drums::kBrushes:
            for (int b = 0; b < 4; ++b) {
                hit(b, kRide, 50), hit(b + 0.66, kRide, 38);
            }
            hit(0, kKick, 66), hit(2.5, kKick, 58), hit(1, kSideStick, 60), hit(3, kSideStick, 64);
            break;
        case Drums::kBright:
            for (int e = 0; e < 8; ++e) {
                hit(e * 0.5, e % 2 ? kOpenHat : kClosedHat, e % 2 ? 44 : 64);
            }
            hit(0, kKick, 94), hit(1.5, kKick, 74), hit(2, kKick, 88);
            hit(1, kClap, 82), hit(3, kClap, 86);
            break;
        case Drums::kWaltz:
            hit(0, kKick, energy == 1 ? 50 : 70);
            hit(1, kShaker, 50), hit(2, kShaker, 46);
            if (energy >= 2) {
                hit(0, kTriangle, 44);
            }
            break;
        }
        // A fill at the end of each section: a snare half a beat before the bar line (3.5 beats in
        // 4/4). In bridges a crash also lands on the first tick of the next bar.
        if (lastBar && energy >= 2) {
            hit(s_.beatsPerBar - 0.5, kSnare, 70);
        }
        if (lastBar && energy == 3) {
            hit(s_.beatsPerBar, kCrash, 72);
        }
    }

    void Ending() {
        // Two bars after the last section. The tonic chord plays in the style's pattern over a
        // two-bar low tonic and the melody's upper tonic. The second bar adds a plain held triad,
        // and the first tick has a crash (49).
        Harmony(now_, 0);
        tracks_[2].Note(2, now_, Bar() * 2, s_.tonic - 12, 86);
        tracks_[0].Note(0, now_, Bar() * 2, Pitch(s_.tonic + 24, 7), 90);
        for (int note : {0, 2, 4}) {
            tracks_[1].Note(1, now_ + Bar(), Bar(), Pitch(s_.tonic + 12, note), 60);
        }
        tracks_[3].Note(kDrumChannel, now_, 120, 49, 70);
        now_ += Bar() * 2;
    }

    // A copy of the style; the verse and bridge are read from here.
    Style s_;
    std::uint32_t random_;
    // The absolute tick where the next section starts.
    std::uint32_t now_ = 0;
    std::array<Track, 4> tracks_; // melody, harmony, bass, drums
};

} // namespace

std::vector<MusicPiece> ComposeMusic() {
    // Fields in order: file name, bpm, beats per bar, tonic, verse, bridge, melody, chord and bass
    // programs, chord pattern, drum pattern and seed. Each style is composed with a fresh
    // Composer, in the listed order.
    const Style styles[] = {
        // Bouncy and bright: marimba over strings, a pop beat.
        {"bubble-parade.mid",
         116,
         4,
         48,
         {0, 4, 5, 3, 0, 3, 4, 0},
         {3, 4, 2, 5, 3, 4, 0, 4},
         12,
         48,
         33,
         Chords::kPad,
         Drums::kPop,
         7},
        // Calm and warm: flute and nylon guitar, brushes.
        {"lazy-lagoon.mid",
         84,
         4,
         53,
         {0, 5, 1, 4, 0, 5, 3, 4},
         {3, 2, 5, 1, 3, 4, 0, 4},
         73,
         24,
         32,
         Chords::kArpeggio,
         Drums::kBrushes,
         19},
        // Lively: vibraphone and electric piano stabs, hand claps.
        {"skyward-kites.mid",
         124,
         4,
         55,
         {0, 3, 4, 0, 5, 3, 1, 4},
         {5, 4, 3, 0, 5, 4, 3, 4},
         11,
         4,
         38,
         Chords::kOffbeat,
         Drums::kBright,
         31},
        // A gentle waltz: celesta over a pad, pizzicato bass.
        {"moonlit-marbles.mid",
         138,
         3,
         50,
         {0, 3, 4, 0, 5, 1, 4, 0},
         {3, 0, 5, 4, 3, 0, 1, 4},
         8,
         89,
         45,
         Chords::kWaltz,
         Drums::kWaltz,
         43},
    };
    std::vector<MusicPiece> pieces;
    for (const Style& style : styles) {
        pieces.push_back({style.fileName, Composer(style).Compose()});
    }
    return pieces;
}

} // namespace pelloria::assets
