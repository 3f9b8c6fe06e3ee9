#include "engine/OMusicPlayer.h"
#include "engine/OSoundPlayer.h"
#include "engine/WavFile.h"
#include "persist/Options.h"
#include "platform/AudioDevice.h"
#include "platform/AudioMixer.h"
#include "platform/EffectVoices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace pelloria {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

fs::path Scratch(const std::string& name) {
    fs::path folder = fs::temp_directory_path() / ("pelloria-sound-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    return folder / name;
}

// A 16-bit mono WAV of a tone; canonical unless a LIST chunk comes first.
std::vector<std::uint8_t> Tone(double seconds, double hertz, bool listChunk = false) {
    const std::uint32_t samples = static_cast<std::uint32_t>(22050 * seconds);
    std::vector<std::uint8_t> file;
    auto put = [&file](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            file.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        }
    };
    file.insert(file.end(), {'R', 'I', 'F', 'F'});
    put(36 + samples * 2 + (listChunk ? 12 : 0), 4);
    file.insert(file.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put(16, 4), put(1, 2), put(1, 2), put(22050, 4), put(44100, 4), put(2, 2), put(16, 2);
    if (listChunk) {
        file.insert(file.end(), {'L', 'I', 'S', 'T', 4, 0, 0, 0, 'I', 'N', 'F', 'O'});
    }
    file.insert(file.end(), {'d', 'a', 't', 'a'});
    put(samples * 2, 4);
    for (std::uint32_t i = 0; i < samples; ++i) {
        put(static_cast<std::uint16_t>(
                static_cast<std::int16_t>(20000 * std::sin(i * hertz * 6.2832 / 22050))),
            2);
    }
    return file;
}

fs::path WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const fs::path path = Scratch(name);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
}

// Opens the device afresh on the driver asked for: tests run in one process
// would otherwise all play on the driver the first one opened.
void OpenDevice(const char* driver) {
    AudioDevice::Instance().Close();
    ::setenv("SDL_AUDIODRIVER", driver, 1);
    ::setenv("SDL_DISKAUDIOFILE", Scratch("output.raw").c_str(), 1);
    ASSERT_TRUE(AudioDevice::Instance().OpenNow());
}

template <typename Condition> bool WaitFor(Condition condition) {
    for (int i = 0; i < 400 && !condition(); ++i) {
        std::this_thread::sleep_for(5ms);
    }
    return condition();
}

TEST(WavFile, OnlyCanonicalHeadersWhoseSamplesFit) {
    std::vector<std::uint8_t> tone = Tone(0.01, 440);
    auto format = ReadCanonicalWav(tone);
    ASSERT_TRUE(format);
    EXPECT_EQ(format->channels, 1);
    EXPECT_EQ(format->samplesPerSecond, 22050u);
    EXPECT_EQ(format->dataSize, tone.size() - 44);
    tone.pop_back(); // the samples now run past the file
    EXPECT_FALSE(ReadCanonicalWav(tone));
    std::vector<std::uint8_t> odd = Tone(0.01, 440, true); // another chunk before the data
    EXPECT_FALSE(ReadCanonicalWav(odd));
    EXPECT_FALSE(ReadCanonicalWav(std::span(odd.data(), 43)));
}

TEST(SoundPlayer, AnEffectReachesTheOutput) {
    OpenDevice("disk");
    OSoundPlayer player;
    ASSERT_TRUE(player.Load(3, WriteFile("tone.wav", Tone(0.3, 440))));
    player.SetVolume(65535);
    player.Play(3, true);
    std::this_thread::sleep_for(250ms);
    AudioDevice::Instance().Close();
    std::ifstream raw(Scratch("output.raw"), std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(raw)),
                            std::istreambuf_iterator<char>());
    int loud = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto sample = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                                      static_cast<std::uint8_t>(bytes[i + 1]) << 8);
        loud += std::abs(sample) > 8000;
    }
    EXPECT_GT(loud, 1000) << bytes.size() << " bytes written";
}

TEST(SoundPlayer, TheTwoModes) {
    OpenDevice("dummy");
    OSoundPlayer player;
    ASSERT_TRUE(player.Load(0, WriteFile("a.wav", Tone(2, 440))));
    ASSERT_TRUE(player.Load(1, WriteFile("b.wav", Tone(2, 660))));
    ASSERT_TRUE(player.Load(2, WriteFile("odd.wav", Tone(0.5, 220, true))));
    EXPECT_FALSE(player.Load(4, Scratch("missing.wav")));

    // One voice: without restart a playing sound is not cut; with it, it is.
    player.Play(0, true);
    const AudioMixer::Samples* first = AudioMixer::Sounding(OSoundPlayer::kSharedVoice);
    ASSERT_NE(first, nullptr);
    player.Play(1, false);
    EXPECT_EQ(AudioMixer::Sounding(OSoundPlayer::kSharedVoice), first);
    player.Play(1, true);
    EXPECT_NE(AudioMixer::Sounding(OSoundPlayer::kSharedVoice), first);

    // A voice per sound, each at the player's volume: 0 is -30 dB.
    ASSERT_TRUE(player.SetDirectSound(true));
    AudioMixer::Halt(-1);
    player.SetVolume(0);
    player.Play(0, true);
    player.Play(1, true);
    EXPECT_TRUE(AudioMixer::Playing(1) && AudioMixer::Playing(2));
    EXPECT_EQ(AudioMixer::Level(1), 4); // 128 x 10^(-1.5), rounded
    player.SetVolume(65535);
    player.Play(1, true);
    EXPECT_EQ(AudioMixer::Level(2), 128);
    EXPECT_FALSE(player.HasOwnVoice(2)); // not canonical: the shared voice
    player.Play(2, true);
    EXPECT_TRUE(AudioMixer::Playing(OSoundPlayer::kSharedVoice));

    player.Enable(false);
    AudioMixer::Halt(-1);
    player.Play(0, true);
    EXPECT_FALSE(AudioMixer::Playing(1));
}

TEST(SoundPlayer, WithoutADeviceEverythingIsSilentAndSafe) {
    AudioDevice::Instance().Close(); // whatever a test before opened
    OSoundPlayer player;
    ASSERT_TRUE(player.Load(0, WriteFile("a.wav", Tone(0.1, 440))));
    player.Play(0, true);
    player.PlayWarning();
    EXPECT_EQ(player.Mixer().GetVolume(), -1);
    player.Mixer().SetVolume(1000);
    EXPECT_EQ(player.Mixer().GetVolume(), -1);
    EXPECT_EQ(VolumeToPlayerScale(9), 65535);
    EXPECT_EQ(VolumeToPlayerScale(4), 29126);
}

// Records what the music thread asks of the sequencer.
class FakeSequencer : public Sequencer {
public:
    struct Log {
        std::mutex lock;
        std::vector<std::string> calls;
        std::atomic<Mode> mode{Mode::kNotReady}; // set by the test and the music thread
        void Add(const std::string& call) {
            std::lock_guard<std::mutex> guard(lock);
            calls.push_back(call);
        }
        int Count(const std::string& prefix) {
            std::lock_guard<std::mutex> guard(lock);
            return static_cast<int>(
                std::count_if(calls.begin(), calls.end(),
                              [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
        }
    };
    explicit FakeSequencer(std::shared_ptr<Log> log) : log_(std::move(log)) {}
    // Pieces named "bad..." do not open, "mute..." ones open but do not play.
    bool Open(const fs::path& path) override {
        opened_ = path.filename().string();
        log_->Add("open " + opened_);
        log_->mode = Mode::kStopped;
        return opened_.rfind("bad", 0) != 0;
    }
    bool Play() override {
        log_->Add("play");
        log_->mode = Mode::kPlaying;
        return opened_.rfind("mute", 0) != 0;
    }
    void Pause() override { log_->Add("pause"), log_->mode = Mode::kPaused; }
    void Resume() override { log_->Add("resume"), log_->mode = Mode::kPlaying; }
    void Close() override { log_->Add("close"), log_->mode = Mode::kNotReady; }
    Mode Status() override { return log_->mode; }

private:
    std::shared_ptr<Log> log_;
    std::string opened_;
};

TEST(MusicPlayer, RequestsReachTheSequencerOnItsThread) {
    auto log = std::make_shared<FakeSequencer::Log>();
    {
        OMusicPlayer music(std::make_unique<FakeSequencer>(log), 10000ms);
        std::vector<std::uint8_t> midi = {'M', 'T', 'h', 'd'};
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(music.Register(i, WriteFile("piece" + std::to_string(i) + ".mid", midi)));
        }
        EXPECT_FALSE(music.Register(9, Scratch("missing.mid")));
        music.Play(OMusicPlayer::kRandomTrack); // right after registering
        ASSERT_TRUE(WaitFor([&] { return log->Count("play") == 1; }));
        EXPECT_EQ(log->Count("open piece"), 1);
        EXPECT_GE(music.CurrentTrack(), 0);

        music.Pause();
        music.Pause();
        music.Resume();
        ASSERT_TRUE(WaitFor([&] { return log->Count("resume") == 1; }));
        EXPECT_EQ(log->Count("pause"), 1);

        music.Stop();
        music.Resume(); // not playing: nothing
        ASSERT_TRUE(WaitFor([&] { return log->Count("close") >= 2; }));
        EXPECT_EQ(log->Count("resume"), 1);

        music.Play(7); // not registered: closes, opens nothing
        ASSERT_TRUE(WaitFor([&] { return log->Count("close") >= 3; }));
        music.Remove(-1);
        ASSERT_TRUE(WaitFor([&] { return music.TrackCount() == 0; }));
        music.Play(1);
        ASSERT_TRUE(WaitFor([&] { return log->Count("close") >= 4; }));
        EXPECT_EQ(log->Count("open"), 1);
        music.Play(OMusicPlayer::kRandomTrack);
    }
    // Leaving closes the sequencer from the thread before it ends.
    EXPECT_EQ(log->calls.back(), "close");
}

TEST(MusicPlayer, APieceThatEndsIsFollowedByARandomOne) {
    auto log = std::make_shared<FakeSequencer::Log>();
    OMusicPlayer music(std::make_unique<FakeSequencer>(log), 10ms);
    ASSERT_TRUE(music.Register(5, WriteFile("only.mid", {'M'})));
    music.Play(5);
    ASSERT_TRUE(WaitFor([&] { return log->Count("play") == 1; }));
    log->mode = Sequencer::Mode::kStopped; // the piece ended
    ASSERT_TRUE(WaitFor([&] { return log->Count("play") >= 2; }));
    music.SetRandomContinuation(false);
    music.Stop();
    ASSERT_TRUE(WaitFor([&] { return log->mode == Sequencer::Mode::kNotReady; }));
}

TEST(MusicPlayer, APieceThatDoesNotPlayIsSkippedOnceForGood) {
    auto log = std::make_shared<FakeSequencer::Log>();
    OMusicPlayer music(std::make_unique<FakeSequencer>(log), 5ms);
    fs::create_directories(Scratch("folder.mid"));
    EXPECT_FALSE(music.Register(0, Scratch("folder.mid")));
    ASSERT_TRUE(music.Register(1, WriteFile("bad.mid", {'M'})));
    ASSERT_TRUE(music.Register(2, WriteFile("mute.mid", {'M'})));
    music.Play(1);
    ASSERT_TRUE(WaitFor([&] { return music.TrackCount() == 1; }));
    music.Play(2);
    ASSERT_TRUE(WaitFor([&] { return music.TrackCount() == 0; }));
    std::this_thread::sleep_for(100ms); // twenty status polls
    music.Play(OMusicPlayer::kRandomTrack);
    music.Play(1);
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(log->Count("open bad"), 1);
    EXPECT_EQ(log->Count("open mute"), 1);
    EXPECT_EQ(log->Count("open"), 2);
    EXPECT_EQ(music.CurrentTrack(), -1);
}

TEST(AudioDevice, LeavingNeverWaitsForAnOutputThatDoesNotAnswer) {
    // Disk output into a pipe nobody reads: opening it blocks, as a sound
    // server that takes the connection and never answers does.
    const fs::path pipe = Scratch("never-read");
    fs::remove(pipe);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", pipe.c_str(), 1);
    AudioDevice::Instance().OpenAsync();
    std::this_thread::sleep_for(100ms);
    const auto start = std::chrono::steady_clock::now();
    AudioDevice::Instance().Close();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    EXPECT_FALSE(AudioDevice::Instance().Ready());
    EXPECT_TRUE(AudioDevice::Instance().Failed());
    EXPECT_FALSE(AudioDevice::Instance().OpenNow()); // still stuck: given up for good
}

TEST(MusicPlayer, VolumeZeroIsSentAs300) {
    OpenDevice("dummy");
    auto log = std::make_shared<FakeSequencer::Log>();
    OMusicPlayer music(std::make_unique<FakeSequencer>(log));
    music.SetVolume(0);
    EXPECT_EQ(music.Mixer().GetVolume(), 300);
    music.SetVolume(65535);
    EXPECT_EQ(AudioMixer::MusicLevel(), 128);
}

// A one-track MIDI file of four notes, a quarter of a second each (half a
// beat at 96 ticks a beat and the default 120 beats a minute).
std::vector<std::uint8_t> Melody() {
    std::vector<std::uint8_t> track = {0x00, 0xC0, 0x00}; // piano
    for (std::uint8_t note : {60, 64, 67, 72}) {
        track.insert(track.end(), {0x00, 0x90, note, 110, 0x30, 0x80, note, 0x40});
    }
    track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
    std::vector<std::uint8_t> file = {
        'M', 'T', 'h', 'd', 0,   0,   0,   6, 0, 0, 0,
        1,   0,   96,  'M', 'T', 'r', 'k', 0, 0, 0, static_cast<std::uint8_t>(track.size())};
    // Appended one by one: a range insert here draws a false bounds warning from GCC 12.
    for (std::uint8_t byte : track) {
        file.push_back(byte);
    }
    return file;
}

// The loudest sample that went out since it was last cleared, and how many
// loud ones went out.
std::atomic<int> loudest{0};
std::atomic<int> loudSamples{0};
void KeepLoudest(void*, const std::int16_t* stereo, int frames) {
    for (int i = 0; i < 2 * frames; ++i) {
        loudest = std::max<int>(loudest, std::abs(stereo[i]));
        loudSamples += std::abs(stereo[i]) > 500;
    }
}

// The music is rendered ahead of the output: pausing still silences it at
// once, it goes on where it was, and its end is told only once heard.
TEST(FluidSequencer, PausesAtOnceGoesOnWhereItWasAndEndsOnceHeard) {
    OpenDevice("dummy");
    auto sequencer = MakeFluidSequencer();
    EffectVoices::SetMusicGain(1);
    ASSERT_TRUE(sequencer->Open(WriteFile("melody.mid", Melody())));
    ASSERT_TRUE(sequencer->Play());
    const auto started = std::chrono::steady_clock::now();
    AudioMixer::SetTap(KeepLoudest, nullptr);
    ASSERT_TRUE(WaitFor([] { return loudest > 500; }));
    sequencer->Pause();
    EXPECT_EQ(sequencer->Status(), Sequencer::Mode::kPaused);
    std::this_thread::sleep_for(30ms); // a buffer being mixed ends
    loudest = 0;
    std::this_thread::sleep_for(150ms);
    EXPECT_EQ(loudest, 0);
    sequencer->Resume();
    ASSERT_TRUE(WaitFor([] { return loudest > 500; }));
    // Four notes of a quarter second and 0.18 s paused: an end told when the
    // last note was rendered, 0.28 s ahead of the output, would come sooner.
    for (int i = 0; i < 400 && sequencer->Status() == Sequencer::Mode::kPlaying; ++i) {
        std::this_thread::sleep_for(25ms);
    }
    EXPECT_EQ(sequencer->Status(), Sequencer::Mode::kStopped);
    EXPECT_GT(std::chrono::steady_clock::now() - started, 1150ms);
    AudioMixer::SetTap(nullptr, nullptr);
    sequencer.reset();
    AudioDevice::Instance().Close();
}

TEST(MusicPlayer, GeneralMidiPlaysThroughTheSoundFont) {
    OpenDevice("disk");
    {
        OMusicPlayer music;
        music.SetVolume(65535);
        ASSERT_TRUE(music.Register(1, WriteFile("melody.mid", Melody())));
        music.Play(1);
        ASSERT_TRUE(WaitFor([&music] { return music.CurrentTrack() == 1; }));
        // Until the piece has sounded, however long the loading of its
        // instruments takes (the sanitizers slow it).
        loudSamples = 0;
        AudioMixer::SetTap(KeepLoudest, nullptr);
        for (int i = 0; i < 1000 && loudSamples < 2000; ++i) {
            std::this_thread::sleep_for(10ms);
        }
        AudioMixer::SetTap(nullptr, nullptr);
    }
    AudioDevice::Instance().Close();
    std::ifstream raw(Scratch("output.raw"), std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(raw)),
                            std::istreambuf_iterator<char>());
    int heard = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto sample = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                                      static_cast<std::uint8_t>(bytes[i + 1]) << 8);
        heard += std::abs(sample) > 500;
    }
    EXPECT_GT(heard, 100);
}

} // namespace
} // namespace pelloria
