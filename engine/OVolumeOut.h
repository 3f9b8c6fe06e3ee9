#pragma once

#include <functional>

namespace pelloria {

// The game's own output volumes: one for the effects, one for the music.
// The system's volume is never touched. Without an audio device there is no
// volume: GetVolume answers -1 and SetVolume does nothing.
class OVolumeOut {
public:
    enum Line { kWaveOut = 0, kSynthesizer = 1, kSpeakers = 2 };
    using ChangeCallback = std::function<void(int volume)>;

    explicit OVolumeOut(Line line);
    virtual ~OVolumeOut() = default;

    virtual bool HasVolume() const;
    virtual void Enable();
    virtual void Disable(); // mutes the line
    virtual int Steps() const { return 65536; }
    virtual int Minimum() const { return 0; }
    virtual int Maximum() const { return 65535; }
    virtual int GetVolume() const;
    virtual void SetVolume(int volume); // ignored outside Minimum..Maximum
    virtual void SetChangeCallback(ChangeCallback callback) { callback_ = std::move(callback); }

    // 0.0 .. 1.0: what the line lets through, for the players.
    double Gain() const;
    Line GetLine() const { return line_; }

private:
    void Apply() const;

    Line line_;
    int volume_ = 65535;
    bool muted_ = false;
    ChangeCallback callback_;
};

} // namespace pelloria
