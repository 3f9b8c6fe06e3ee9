#include "engine/OVolumeOut.h"

#include "platform/AudioDevice.h"
#include "platform/EffectVoices.h"

namespace pelloria {

OVolumeOut::OVolumeOut(Line line) : line_(line) {}

bool OVolumeOut::HasVolume() const { return AudioDevice::Instance().Ready(); }

void OVolumeOut::Enable() {
    muted_ = false;
    Apply();
}

void OVolumeOut::Disable() {
    muted_ = true;
    Apply();
}

int OVolumeOut::GetVolume() const { return HasVolume() ? volume_ : -1; }

void OVolumeOut::SetVolume(int volume) {
    if (!HasVolume() || volume < Minimum() || volume > Maximum()) {
        return;
    }
    volume_ = volume;
    Apply();
    if (callback_) {
        callback_(volume_);
    }
}

double OVolumeOut::Gain() const { return muted_ ? 0.0 : volume_ / 65535.0; }

void OVolumeOut::Apply() const {
    if (!HasVolume()) {
        return;
    }
    // Music has the output's music gain; the effects' line is applied by the
    // sound player to each voice it starts.
    if (line_ == kSynthesizer) {
        SetMusicGain(Gain());
    }
}

} // namespace pelloria
