#include "platform/AudioDevice.h"
#include "platform/AudioMixer.h"
#include "platform/FileBytes.h"
#include "platform/FluidLibrary.h"
#include "platform/Log.h"
#include "platform/MidiPresets.h"
#include "platform/RenderAhead.h"
#include "platform/Sequencer.h"
#include "platform/StereoUpsampler.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

namespace pelloria {

namespace {

// The game's pieces sound 20 to 52 voices at once at their fullest (notes
// still in their release, instruments of two samples): 64 never cut one,
// and a piece that asked for more would cost no more than that.
constexpr int kPolyphony = 64;
// A piece bigger than this is not music of ours.
constexpr std::uintmax_t kMaxPieceBytes = 1 << 20;
// FluidSynth's own level at full music volume, as the game has always had it.
constexpr float kFullGain = 1.2f;
// FluidSynth's full scale in 16 bits.
constexpr float kSampleScale = 32766.0f;
// The synthesizer runs at half the output rate (22.05 kHz), which halves its
// work (more than rendering ahead does): what the pieces hold below 9 kHz
// passes the doubling unchanged; above 11 kHz they held 31 to 47 dB less
// than in all, which goes, and the octave between comes out 2-3 dB lower.
constexpr int kSynthRate = AudioDevice::kFrequency / 2;
// Rendered ahead in blocks of 93 ms, three of them in the ring: the renderer
// wakes 11 times a second, and finds 186 ms of music still to be heard when
// it does. Music volume and pausing act on the output, so they are not late.
constexpr int kBlockFrames = 4096;
constexpr int kBlocks = 3;

// General MIDI through FluidSynth straight into the game's audio output: only
// the instruments a piece sounds are loaded, and they are loaded on the
// music thread before the piece starts, never on the audio thread.
class FluidSequencer : public Sequencer {
public:
    ~FluidSequencer() override {
        Close();
        AudioMixer::SetMusic(nullptr, nullptr);
        ahead_.reset(); // its thread renders with the synthesizer
        if (synth_) {
            fluid_->delete_fluid_synth(synth_);
        }
        if (settings_) {
            fluid_->delete_fluid_settings(settings_);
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
            if (fluid_->fluid_synth_pin_preset(synth_, fontId_, preset.bank, preset.program) ==
                FLUID_OK) {
                pinned_.push_back(preset);
            }
        }
        fluid_player_t* player = fluid_->new_fluid_player(synth_);
        if (!player ||
            fluid_->fluid_player_add_mem(player, bytes.data(), bytes.size()) != FLUID_OK) {
            if (player) {
                fluid_->delete_fluid_player(player);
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
        {
            std::lock_guard<std::mutex> guard(lock_);
            if (!player_ || fluid_->fluid_player_play(player_) != FLUID_OK) {
                return false;
            }
            upsampler_.Reset();
            blocksSinceEnd_ = 0;
        }
        ahead_->Start();
        AudioMixer::SetMusicSounding(true);
        return true;
    }

    void Pause() override {
        {
            std::lock_guard<std::mutex> guard(lock_);
            paused_ = player_ != nullptr;
        }
        AudioMixer::SetMusicSounding(false);
    }

    void Resume() override {
        bool playing = false;
        {
            std::lock_guard<std::mutex> guard(lock_);
            paused_ = false;
            playing = player_ != nullptr;
        }
        AudioMixer::SetMusicSounding(playing);
    }

    void Close() override {
        AudioMixer::SetMusicSounding(false);
        if (ahead_) {
            ahead_->Stop();
        }
        fluid_player_t* player = nullptr;
        {
            std::lock_guard<std::mutex> guard(lock_);
            std::swap(player, player_);
            paused_ = false;
        }
        if (!player) {
            return;
        }
        fluid_->fluid_player_stop(player);
        fluid_->delete_fluid_player(player);
        fluid_->fluid_synth_all_sounds_off(synth_, -1);
        // Back to the first instruments, so that the piece's ones can go.
        fluid_->fluid_synth_program_reset(synth_);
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
        // A piece has ended once what was rendered before its end was heard.
        return blocksSinceEnd_ < kBlocks ? Mode::kPlaying : Mode::kStopped;
    }

private:
    // Mixed under the effects, on the audio thread.
    static void Render(void* self, std::int16_t* stereo, int frames) {
        static_cast<FluidSequencer*>(self)->Render(stereo, frames);
    }

    void Render(std::int16_t* stereo, int frames) {
        if (paused_) {
            return; // the stream is silent already, and the ring waits
        }
        const float scale =
            kSampleScale * static_cast<float>(AudioMixer::MusicLevel()) / AudioMixer::kFullLevel;
        float rendered[2 * AudioDevice::kBufferFrames];
        while (frames > 0) {
            const int taken = ahead_->Take(rendered, std::min(frames, AudioDevice::kBufferFrames));
            for (int i = 0; i < 2 * taken; ++i) {
                const float sample = std::clamp(rendered[i] * scale, -32768.0f, 32767.0f);
                stereo[i] = static_cast<std::int16_t>(std::lrint(sample));
            }
            if (taken == 0) {
                return;
            }
            stereo += 2 * taken;
            frames -= taken;
        }
    }

    // On the render thread: a block of the piece at the synthesizer's rate,
    // doubled to the output's.
    void RenderBlock(float* stereo, int frames) {
        std::lock_guard<std::mutex> guard(lock_);
        const int synthFrames = frames / 2;
        synthBlock_.resize(2 * static_cast<std::size_t>(synthFrames));
        if (player_) {
            fluid_->fluid_synth_write_float(synth_, synthFrames, synthBlock_.data(), 0, 2,
                                            synthBlock_.data(), 1, 2);
            if (fluid_->fluid_player_get_status(player_) != FLUID_PLAYER_PLAYING) {
                blocksSinceEnd_ = std::min(blocksSinceEnd_ + 1, kBlocks);
            }
        } else {
            std::fill(synthBlock_.begin(), synthBlock_.end(), 0.0f);
        }
        upsampler_.Run(synthBlock_.data(), synthFrames, stereo);
    }

    // Made once, on the first piece: the font's samples load only with
    // the instruments pinned.
    bool MakeSynth() {
        if (synth_) {
            return fontId_ != FLUID_FAILED;
        }
        if (!fluid_ && !(fluid_ = FluidLibrary::Get())) {
            return false;
        }
        QuietWarnings();
        settings_ = fluid_->new_fluid_settings();
        fluid_->fluid_settings_setnum(settings_, "synth.sample-rate", kSynthRate);
        fluid_->fluid_settings_setint(settings_, "synth.polyphony", kPolyphony);
        // The pieces send nothing to the chorus: it would only cost time.
        fluid_->fluid_settings_setint(settings_, "synth.chorus.active", 0);
        fluid_->fluid_settings_setint(settings_, "synth.dynamic-sample-loading", 1);
        fluid_->fluid_settings_setint(settings_, "synth.lock-memory", 0);
        // The player keeps time by the samples rendered, so it pauses with them.
        fluid_->fluid_settings_setstr(settings_, "player.timing-source", "sample");
        synth_ = fluid_->new_fluid_synth(settings_);
        if (synth_) {
            fluid_->fluid_synth_set_gain(synth_, kFullGain);
        }
        std::string font = AudioDevice::SoundFont();
        fontId_ = synth_ ? fluid_->fluid_synth_sfload(synth_, font.c_str(), 1) : FLUID_FAILED;
        if (fontId_ == FLUID_FAILED && synth_ && font != AudioDevice::SystemSoundFont()) {
            // The pack's own font is damaged: the installed one has the same instruments.
            Log("audio", LogLevel::kWarning, "the sound font " + font + " does not load");
            font = AudioDevice::SystemSoundFont();
            fontId_ = fluid_->fluid_synth_sfload(synth_, font.c_str(), 1);
        }
        if (fontId_ == FLUID_FAILED) {
            Log("audio", LogLevel::kWarning, "the sound font " + font + " does not load: no music");
            return false;
        }
        ahead_ = std::make_unique<RenderAhead>(
            [this](float* stereo, int frames) { RenderBlock(stereo, frames); }, kBlockFrames,
            kBlocks);
        AudioMixer::SetMusic(&FluidSequencer::Render, this);
        return true;
    }

    // A font cut to the pieces' instruments lacks the piano every channel
    // starts on: the synthesizer's warnings about it go to our log.
    void QuietWarnings() {
        fluid_->fluid_set_log_function(
            FLUID_WARN,
            [](int, const char* message, void*) {
                Log("audio", LogLevel::kDebug, std::string("fluidsynth: ") + message);
            },
            nullptr);
    }

    void Unpin() {
        for (const MidiPreset& preset : pinned_) {
            fluid_->fluid_synth_unpin_preset(synth_, fontId_, preset.bank, preset.program);
        }
        pinned_.clear();
    }

    const FluidLibrary* fluid_ = nullptr;
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    int fontId_ = FLUID_FAILED;
    std::vector<MidiPreset> pinned_;

    // Shared with the render thread.
    std::mutex lock_;
    fluid_player_t* player_ = nullptr;
    StereoUpsampler upsampler_;
    std::vector<float> synthBlock_;
    int blocksSinceEnd_ = 0; // blocks rendered since the piece's end
    std::unique_ptr<RenderAhead> ahead_;
    // Read on the audio thread.
    std::atomic<bool> paused_ = false;
};

} // namespace

std::unique_ptr<Sequencer> MakeFluidSequencer() { return std::make_unique<FluidSequencer>(); }

} // namespace pelloria
