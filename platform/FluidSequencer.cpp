#include "platform/AudioDevice.h"
#include "platform/FileBytes.h"
#include "platform/Log.h"
#include "platform/MidiPresets.h"
#include "platform/Sequencer.h"

#include <SDL_mixer.h>
#include <fluidsynth.h>

#include <algorithm>
#include <mutex>

namespace pelloria {

namespace {

// The game's pieces play four instruments, a chord of four at most, and
// short tails: 64 voices leave room for every release, and a piece that
// asked for more would cost no more than that.
constexpr int kPolyphony = 64;
// A piece bigger than this is not music of ours.
constexpr std::uintmax_t kMaxPieceBytes = 1 << 20;
// FluidSynth's own level at full music volume, as the game has always had it.
constexpr float kFullGain = 1.2f;

// General MIDI through FluidSynth straight into the game's audio output: only
// the instruments a piece sounds are loaded, and they are loaded on the
// music thread before the piece starts, never on the audio thread.
class FluidSequencer : public Sequencer {
public:
    ~FluidSequencer() override {
        Close();
        if (hooked_ && AudioDevice::Instance().Ready()) {
            Mix_HookMusic(nullptr, nullptr);
        }
        if (synth_) {
            delete_fluid_synth(synth_);
        }
        if (settings_) {
            delete_fluid_settings(settings_);
        }
    }

    bool OutputReady() override {
        return AudioDevice::Instance().Ready() && !AudioDevice::Instance().SoundFont().empty();
    }

    bool Open(const std::filesystem::path& midiFile) override {
        Close();
        std::vector<std::uint8_t> bytes;
        if (!OutputReady() || !MakeSynth() ||
            ReadFileBytes(midiFile, bytes, kMaxPieceBytes) != FileRead::kOk) {
            return false;
        }
        const std::vector<MidiPreset> presets = PresetsSounded(bytes);
        if (presets.empty()) {
            return false;
        }
        for (const MidiPreset& preset : presets) {
            // A preset the font lacks falls back to another when played.
            if (fluid_synth_pin_preset(synth_, fontId_, preset.bank, preset.program) == FLUID_OK) {
                pinned_.push_back(preset);
            }
        }
        fluid_player_t* player = new_fluid_player(synth_);
        if (!player || fluid_player_add_mem(player, bytes.data(), bytes.size()) != FLUID_OK) {
            if (player) {
                delete_fluid_player(player);
            }
            Unpin();
            return false;
        }
        std::lock_guard<std::mutex> guard(lock_);
        player_ = player;
        paused_ = false;
        return true;
    }

    bool Play() override {
        std::lock_guard<std::mutex> guard(lock_);
        return player_ && fluid_player_play(player_) == FLUID_OK;
    }

    void Pause() override {
        std::lock_guard<std::mutex> guard(lock_);
        paused_ = player_ != nullptr;
    }

    void Resume() override {
        std::lock_guard<std::mutex> guard(lock_);
        paused_ = false;
    }

    void Close() override {
        fluid_player_t* player = nullptr;
        {
            std::lock_guard<std::mutex> guard(lock_);
            std::swap(player, player_);
            paused_ = false;
        }
        if (!player) {
            return;
        }
        fluid_player_stop(player);
        delete_fluid_player(player);
        fluid_synth_all_sounds_off(synth_, -1);
        // Back to the first instruments, so that the piece's ones can go.
        fluid_synth_program_reset(synth_);
        Unpin();
    }

    Mode Status() override {
        std::lock_guard<std::mutex> guard(lock_);
        if (!player_) {
            return Mode::kNotReady;
        }
        if (paused_) {
            return Mode::kPaused;
        }
        return fluid_player_get_status(player_) == FLUID_PLAYER_PLAYING ? Mode::kPlaying
                                                                        : Mode::kStopped;
    }

private:
    // Mixed under the effects by SDL_mixer, on the audio thread.
    static void SDLCALL Render(void* self, Uint8* stream, int bytes) {
        static_cast<FluidSequencer*>(self)->Render(reinterpret_cast<Sint16*>(stream), bytes / 4);
    }

    void Render(Sint16* stereo, int frames) {
        std::lock_guard<std::mutex> guard(lock_);
        if (!player_ || paused_) {
            return; // the stream is silent already
        }
        const int volume = Mix_VolumeMusic(-1);
        if (volume != volume_) {
            volume_ = volume;
            fluid_synth_set_gain(synth_, kFullGain * static_cast<float>(volume) / MIX_MAX_VOLUME);
        }
        fluid_synth_write_s16(synth_, frames, stereo, 0, 2, stereo, 1, 2);
    }

    // Made once, on the first piece: the font's samples load only with
    // the instruments pinned.
    bool MakeSynth() {
        if (synth_) {
            return true;
        }
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        if (!Mix_QuerySpec(&frequency, &format, &channels) || format != AUDIO_S16SYS ||
            channels != 2) {
            Log("audio", LogLevel::kWarning, "the sound output is not 16-bit stereo: no music");
            return false;
        }
        QuietWarnings();
        settings_ = new_fluid_settings();
        fluid_settings_setnum(settings_, "synth.sample-rate", frequency);
        fluid_settings_setint(settings_, "synth.polyphony", kPolyphony);
        // The pieces send nothing to the chorus: it would only cost time.
        fluid_settings_setint(settings_, "synth.chorus.active", 0);
        fluid_settings_setint(settings_, "synth.dynamic-sample-loading", 1);
        fluid_settings_setint(settings_, "synth.lock-memory", 0);
        // The player keeps time by the samples rendered, so it pauses with them.
        fluid_settings_setstr(settings_, "player.timing-source", "sample");
        synth_ = new_fluid_synth(settings_);
        std::string font = AudioDevice::SoundFont();
        fontId_ = synth_ ? fluid_synth_sfload(synth_, font.c_str(), 1) : FLUID_FAILED;
        if (fontId_ == FLUID_FAILED && synth_ && font != AudioDevice::SystemSoundFont()) {
            // The pack's own font is damaged: the installed one has the same instruments.
            Log("audio", LogLevel::kWarning, "the sound font " + font + " does not load");
            font = AudioDevice::SystemSoundFont();
            fontId_ = fluid_synth_sfload(synth_, font.c_str(), 1);
        }
        if (fontId_ == FLUID_FAILED) {
            Log("audio", LogLevel::kWarning, "the sound font " + font + " does not load: no music");
            return false;
        }
        Mix_HookMusic(&FluidSequencer::Render, this);
        hooked_ = true;
        return true;
    }

    // A font cut to the pieces' instruments lacks the piano every channel
    // starts on: the synthesizer's warnings about it go to our log.
    static void QuietWarnings() {
        fluid_set_log_function(
            FLUID_WARN,
            [](int, const char* message, void*) {
                Log("audio", LogLevel::kDebug, std::string("fluidsynth: ") + message);
            },
            nullptr);
    }

    void Unpin() {
        for (const MidiPreset& preset : pinned_) {
            fluid_synth_unpin_preset(synth_, fontId_, preset.bank, preset.program);
        }
        pinned_.clear();
    }

    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    int fontId_ = FLUID_FAILED;
    bool hooked_ = false;
    std::vector<MidiPreset> pinned_;

    // Shared with the audio thread.
    std::mutex lock_;
    fluid_player_t* player_ = nullptr;
    bool paused_ = false;
    int volume_ = -1;
};

} // namespace

std::unique_ptr<Sequencer> MakeFluidSequencer() { return std::make_unique<FluidSequencer>(); }

} // namespace pelloria
