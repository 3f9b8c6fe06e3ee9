/*
 * Plays one MIDI file through SDL_mixer's single music stream behind the Sequencer interface. Open
 * closes any previous music first. Every control call does nothing, or returns false, when no file
 * is loaded, and Close releases the music on destruction too.
 */
#include "platform/AudioDevice.h"
#include "platform/Sequencer.h"

#include <SDL_mixer.h>

namespace pelloria {

namespace {

class MixerSequencer : public Sequencer {
public:
    ~MixerSequencer() override { Close(); }

    bool OutputReady() override { return AudioDevice::Instance().Ready(); }
    bool Open(const std::filesystem::path& midiFile) override {
        Close();
        // SDL would take a folder for a file of unknown size.
        std::error_code error;
        // Fails without an audio device or a regular file, leaving music_ null after the Close
        // above.
        if (!OutputReady() || !std::filesystem::is_regular_file(midiFile, error)) {
            return false;
        }
        music_ = Mix_LoadMUS(midiFile.c_str());
        return music_ != nullptr;
    }
    // A loop count of 0 plays the piece once. Play returns false with nothing loaded or when
    // SDL_mixer refuses.
    bool Play() override { return music_ && Mix_PlayMusic(music_, 0) == 0; }
    void Pause() override {
        if (music_) {
            Mix_PauseMusic();
        }
    }
    void Resume() override {
        if (music_) {
            Mix_ResumeMusic();
        }
    }
    void Close() override {
        if (music_) {
            // Halted before freeing, so the mixer stops reading the music it is about to lose.
            Mix_HaltMusic();
            Mix_FreeMusic(music_);
            music_ = nullptr;
        }
    }
    Mode Status() override {
        if (!music_) {
            return Mode::kNotReady;
        }
        // Paused is checked first, because SDL_mixer's playing test does not look at pause. A
        // piece that ran to its end reads as stopped while still loaded.
        if (Mix_PausedMusic()) {
            return Mode::kPaused;
        }
        return Mix_PlayingMusic() ? Mode::kPlaying : Mode::kStopped;
    }

private:
    Mix_Music* music_ = nullptr;
};

} // namespace

std::unique_ptr<Sequencer> MakeMixerSequencer() { return std::make_unique<MixerSequencer>(); }

} // namespace pelloria
