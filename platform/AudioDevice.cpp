#include "platform/AudioDevice.h"

#include "platform/AudioMixer.h"
#include "platform/Log.h"

#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace pelloria {

namespace {

enum State { kClosed, kOpening, kReady, kFailed, kGivenUp };
// Never destroyed: an opener that was given up may still end while the
// program exits.
std::atomic<int>& state = *new std::atomic<int>(kClosed);
std::thread opener;

// Set on the main thread, read on the music thread.
std::mutex preferredLock;
std::string& PreferredFont() {
    static std::string font;
    return font;
}

bool IsFile(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

} // namespace

std::string AudioDevice::SystemSoundFont() {
    for (const char* font :
         {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2"}) {
        if (IsFile(font)) {
            return font;
        }
    }
    return {};
}

std::string AudioDevice::SoundFont() {
    std::string preferred;
    {
        std::lock_guard<std::mutex> guard(preferredLock);
        preferred = PreferredFont();
    }
    return IsFile(preferred) ? preferred : SystemSoundFont();
}

void AudioDevice::PreferSoundFont(const std::string& path) {
    std::lock_guard<std::mutex> guard(preferredLock);
    PreferredFont() = path;
}

AudioDevice& AudioDevice::Instance() {
    static AudioDevice device;
    return device;
}

AudioDevice::~AudioDevice() { Close(); }

namespace {

SDL_AudioDeviceID output = 0;

void SDLCALL Mix(void*, Uint8* stream, int bytes) {
    AudioMixer::Mix(reinterpret_cast<std::int16_t*>(stream), bytes / 4);
}

SDL_AudioDeviceID OpenDevice() {
    SDL_AudioSpec wanted{};
    wanted.freq = AudioDevice::kFrequency;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = AudioDevice::kBufferFrames;
    wanted.callback = Mix;
    // Any other format the output has, SDL converts to.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device != 0) {
        SDL_PauseAudioDevice(device, 0);
    }
    return device;
}

// A device mixing silence still wakes its thread every buffer: while nothing
// has sounded for a while it is closed, and opened again for the next sound.
// The mixer says when (on the audio thread, or on the new sound's); the
// keeper does it, so that neither waits for the sound system.
std::mutex restLock;
std::condition_variable restChanged;
bool restWanted = false;
bool restQuit = false;
std::thread keeper;

void AskRest(bool quiet) {
    {
        std::lock_guard<std::mutex> guard(restLock);
        restWanted = quiet;
    }
    restChanged.notify_one();
}

void Keep() {
    std::unique_lock<std::mutex> guard(restLock);
    bool resting = false;
    while (true) {
        restChanged.wait(guard, [&] { return restQuit || restWanted != resting; });
        if (restQuit) {
            return;
        }
        resting = restWanted;
        guard.unlock();
        if (resting) {
            SDL_CloseAudioDevice(output);
            output = 0;
        } else if ((output = OpenDevice()) == 0) {
            Log("audio", LogLevel::kWarning,
                std::string("the sound output did not open again (") + SDL_GetError() +
                    "); the game plays on silently");
            return;
        }
        guard.lock();
    }
}

void StopKeeper() {
    if (!keeper.joinable()) {
        return;
    }
    {
        std::lock_guard<std::mutex> guard(restLock);
        restQuit = true;
    }
    restChanged.notify_one();
    AudioMixer::SetQuietSwitch(nullptr);
    keeper.join();
    restQuit = restWanted = false;
}

// The slow part: a sound server may take its time, or never answer.
bool OpenOutput() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || (output = OpenDevice()) == 0) {
        Log("audio", LogLevel::kWarning,
            std::string("no sound output (") + SDL_GetError() + "); the game plays silently");
        return false;
    }
    keeper = std::thread(Keep);
    AudioMixer::SetQuietSwitch(AskRest);
    Log("audio", LogLevel::kInfo, std::string("sound output on ") + SDL_GetCurrentAudioDriver());
    return true;
}

void CloseOutput() {
    AudioMixer::Halt(-1);
    StopKeeper();
    if (output != 0) {
        SDL_CloseAudioDevice(output);
        output = 0;
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
        SDL_Quit();
    }
}

// Ends an opening. One that was given up meanwhile closes what it opened.
bool Settle(bool opened) {
    int expected = kOpening;
    if (state.compare_exchange_strong(expected, opened ? kReady : kFailed)) {
        return opened;
    }
    if (opened) {
        CloseOutput();
    }
    return false;
}

} // namespace

bool AudioDevice::Open() {
    int current = state;
    if (current == kReady) {
        return true;
    }
    if (current == kOpening || current == kGivenUp ||
        !state.compare_exchange_strong(current, kOpening)) {
        return state == kReady;
    }
    return Settle(OpenOutput());
}

void AudioDevice::OpenAsync() {
    int expected = kClosed;
    if (state.compare_exchange_strong(expected, kOpening)) {
        opener = std::thread([] { Settle(OpenOutput()); });
    }
}

bool AudioDevice::OpenNow() {
    if (opener.joinable()) {
        opener.join();
    }
    return Open();
}

bool AudioDevice::Ready() const { return state == kReady; }

bool AudioDevice::Failed() const { return state == kFailed || state == kGivenUp; }

void AudioDevice::Close() {
    int expected = kOpening;
    if (opener.joinable() && state.compare_exchange_strong(expected, kGivenUp)) {
        // Leaving never waits for an output that has not answered yet.
        opener.detach();
        Log("audio", LogLevel::kWarning, "the sound output never answered; not waiting for it");
        return;
    }
    if (opener.joinable()) {
        opener.join();
    }
    if (state == kReady) {
        CloseOutput();
    }
    if (state != kGivenUp) {
        state = kClosed;
    }
}

} // namespace pelloria
