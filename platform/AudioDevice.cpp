#include "platform/AudioDevice.h"

#include "platform/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <thread>

namespace pelloria {

namespace {

enum State { kClosed, kOpening, kReady, kFailed };
std::atomic<int> state{kClosed};
std::mutex openLock;
std::thread opener;

// The General MIDI sound font the music is played with.
void ChooseSoundFont() {
    for (const char* font :
         {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2"}) {
        std::error_code error;
        if (std::filesystem::exists(font, error)) {
            Mix_SetSoundFonts(font);
            return;
        }
    }
}

} // namespace

AudioDevice& AudioDevice::Instance() {
    static AudioDevice device;
    return device;
}

AudioDevice::~AudioDevice() { Close(); }

bool AudioDevice::Open() {
    std::lock_guard<std::mutex> guard(openLock);
    if (state == kReady) {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
        Log("audio", LogLevel::kWarning,
            std::string("no sound output (") + SDL_GetError() + "); the game plays silently");
        state = kFailed;
        return false;
    }
    Mix_Init(MIX_INIT_MID);
    ChooseSoundFont();
    Mix_AllocateChannels(kChannels);
    Log("audio", LogLevel::kInfo, std::string("sound output on ") + SDL_GetCurrentAudioDriver());
    state = kReady;
    return true;
}

void AudioDevice::OpenAsync() {
    int expected = kClosed;
    if (state.compare_exchange_strong(expected, kOpening)) {
        opener = std::thread([this] { Open(); });
    }
}

bool AudioDevice::OpenNow() {
    if (opener.joinable()) {
        opener.join();
    }
    return state == kReady || Open();
}

bool AudioDevice::Ready() const { return state == kReady; }

bool AudioDevice::Failed() const { return state == kFailed; }

void AudioDevice::Close() {
    if (opener.joinable()) {
        opener.join();
    }
    std::lock_guard<std::mutex> guard(openLock);
    if (state == kReady) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
            SDL_Quit();
        }
    }
    state = kClosed;
}

} // namespace pelloria
