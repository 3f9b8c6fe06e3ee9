/*
 * Mixes the music and the effect voices into each device buffer and tells the device when it may
 * rest. One State holds the voices, music source, tap and quiet bookkeeping behind one lock, which
 * every call and the audio thread's Mix take. Mix zeroes the buffer, lets the music write into it,
 * adds each voice, lets the tap see the result, then counts silent frames. After kQuietFrames of
 * silence the switch is called with true; Play and SetMusicSounding(true) call Wake, which resets
 * the count and calls the switch with false outside the lock. The atomic quiet flag pairs each
 * true call with one false call.
 */
#include "platform/AudioMixer.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <mutex>

namespace pelloria {

namespace {

struct Voice {
    // nullptr means the voice is idle; position counts int16 values across both channels, not
    // frames.
    const AudioMixer::Samples* samples = nullptr;
    std::size_t position = 0; // in samples
    int level = AudioMixer::kFullLevel;
};

struct State {
    std::mutex lock;
    std::array<Voice, AudioMixer::kVoices> voices;
    AudioMixer::MusicSource music = nullptr;
    void* musicUser = nullptr;
    AudioMixer::Tap tap = nullptr;
    void* tapUser = nullptr;
    bool musicSounding = false;
    int quietFrames = 0;
    AudioMixer::QuietSwitch quietSwitch = nullptr;
};

// Never destroyed: the audio thread may still mix while the program exits.
State& state = *new State;
// Kept apart from the lock so it can be read without taking it; Mix itself does not apply it.
std::atomic<int> musicLevel{AudioMixer::kFullLevel};
// Set on the audio thread under the lock, cleared by whoever wakes it.
std::atomic<bool> quiet{false};

bool IsVoice(int voice) { return voice >= 0 && voice < AudioMixer::kVoices; }

int Clamped(int level) { return std::clamp(level, 0, AudioMixer::kFullLevel); }

} // namespace

void AudioMixer::Mix(std::int16_t* stereo, int frames) {
    std::lock_guard<std::mutex> guard(state.lock);
    // Two values per stereo frame: 512 frames fill 1024 samples.
    const std::size_t wanted = 2 * static_cast<std::size_t>(frames);
    std::memset(stereo, 0, wanted * sizeof(std::int16_t));
    if (state.music) {
        state.music(state.musicUser, stereo, frames);
    }
    for (Voice& voice : state.voices) {
        if (!voice.samples) {
            continue;
        }
        // For a 1500-sample effect and 1024-sample buffers, the first call mixes 1024, the second
        // 476 and then frees the voice.
        const std::size_t count = std::min(wanted, voice.samples->size() - voice.position);
        // The level goes in as SDL's volume, whose maximum is 128, the same as kFullLevel.
        SDL_MixAudioFormat(reinterpret_cast<Uint8*>(stereo),
                           reinterpret_cast<const Uint8*>(voice.samples->data() + voice.position),
                           AUDIO_S16SYS, static_cast<Uint32>(count * sizeof(std::int16_t)),
                           voice.level);
        voice.position += count;
        if (voice.position >= voice.samples->size()) {
            voice.samples = nullptr;
        }
    }
    if (state.tap) {
        state.tap(state.tapUser, stereo, frames);
    }
    NoteQuiet(frames);
}

// A device mixing silence still wakes its thread every buffer: after a while
// with nothing to play it may rest until something is.
void AudioMixer::NoteQuiet(int frames) {
    const bool sounding =
        state.musicSounding || std::any_of(state.voices.begin(), state.voices.end(),
                                           [](const Voice& v) { return v.samples; });
    // With 512-frame buffers, 431 silent buffers (220672 frames) first reach the five-second
    // 220500.
    state.quietFrames = sounding ? 0 : state.quietFrames + frames;
    // The exchange makes the switch fire once per rest, not on every later silent buffer.
    if (state.quietFrames >= kQuietFrames && state.quietSwitch && !quiet.exchange(true)) {
        state.quietSwitch(true);
    }
}

// Outside the lock: the device's own lock is taken, which the audio thread
// holds while it mixes under ours.
void AudioMixer::Wake() {
    QuietSwitch quietSwitch = nullptr;
    {
        std::lock_guard<std::mutex> guard(state.lock);
        state.quietFrames = 0;
        quietSwitch = state.quietSwitch;
    }
    // Only a rest that was announced is ended, so waking a device that is not resting calls
    // nothing.
    if (quietSwitch && quiet.exchange(false)) {
        quietSwitch(false);
    }
}

void AudioMixer::Play(int voice, const Samples& samples) {
    if (!IsVoice(voice)) {
        return;
    }
    {
        std::lock_guard<std::mutex> guard(state.lock);
        Voice& playing = state.voices[voice];
        // Empty samples leave the voice idle instead of starting it.
        playing.samples = samples.empty() ? nullptr : &samples;
        playing.position = 0;
    }
    Wake();
}

void AudioMixer::Halt(int voice) {
    std::lock_guard<std::mutex> guard(state.lock);
    for (int i = 0; i < kVoices; ++i) {
        // -1 stops every voice; any other out-of-range number matches none.
        if (voice == -1 || voice == i) {
            state.voices[i].samples = nullptr;
        }
    }
}

bool AudioMixer::Playing(int voice) { return Sounding(voice) != nullptr; }

const AudioMixer::Samples* AudioMixer::Sounding(int voice) {
    if (!IsVoice(voice)) {
        return nullptr;
    }
    std::lock_guard<std::mutex> guard(state.lock);
    return state.voices[voice].samples;
}

void AudioMixer::SetLevel(int voice, int level) {
    std::lock_guard<std::mutex> guard(state.lock);
    for (int i = 0; i < kVoices; ++i) {
        if (voice == -1 || voice == i) {
            // Clamped: 200 becomes 128, -5 becomes 0.
            state.voices[i].level = Clamped(level);
        }
    }
}

int AudioMixer::Level(int voice) {
    if (!IsVoice(voice)) {
        return 0;
    }
    std::lock_guard<std::mutex> guard(state.lock);
    return state.voices[voice].level;
}

void AudioMixer::Forget(const Samples& samples) {
    std::lock_guard<std::mutex> guard(state.lock);
    for (Voice& voice : state.voices) {
        // Matched by address, so an equal vector that is another object is not stopped.
        if (voice.samples == &samples) {
            voice.samples = nullptr;
        }
    }
}

void AudioMixer::SetMusicLevel(int level) { musicLevel = Clamped(level); }

int AudioMixer::MusicLevel() { return musicLevel; }

void AudioMixer::SetMusic(MusicSource source, void* user) {
    std::lock_guard<std::mutex> guard(state.lock);
    state.music = source;
    state.musicUser = user;
}

void AudioMixer::SetMusicSounding(bool sounding) {
    {
        std::lock_guard<std::mutex> guard(state.lock);
        state.musicSounding = sounding;
    }
    // Only the start of music wakes the device; stopping it lets the silent count run.
    if (sounding) {
        Wake();
    }
}

void AudioMixer::SetQuietSwitch(QuietSwitch quietSwitch) {
    // Waking first ends any rest through the old switch before it is replaced; Wake takes the lock
    // itself, so it is called before this one is held.
    Wake();
    std::lock_guard<std::mutex> guard(state.lock);
    state.quietSwitch = quietSwitch;
}

void AudioMixer::SetTap(Tap tap, void* user) {
    std::lock_guard<std::mutex> guard(state.lock);
    state.tap = tap;
    state.tapUser = user;
}

} // namespace pelloria
