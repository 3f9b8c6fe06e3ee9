// The options window's sound and music on the process-wide players.

#include "screens/DialogLinks.h"

#include "engine/OMusicPlayer.h"
#include "engine/OSoundPlayer.h"
#include "packnames/AssetNames.h"

namespace pelloria {

bool AudioLink::DirectSound() {
    return OSoundPlayer::Instance().GetMode() == OSoundPlayer::kVoicePerSound;
}
bool AudioLink::SetDirectSound(bool on) { return OSoundPlayer::Instance().SetDirectSound(on); }
void AudioLink::EnableSound(bool on) { OSoundPlayer::Instance().Enable(on); }
void AudioLink::SetSoundVolume(int volume) { OSoundPlayer::Instance().SetVolume(volume); }
void AudioLink::PlaySample() { OSoundPlayer::Instance().Play(assetnames::kSoundFanfare, true); }
// Paused by a lost focus still counts: the piece goes on when the focus is back.
bool AudioLink::MusicPlaying() { return OMusicPlayer::Instance().IsPlaying(); }
void AudioLink::StartMusic() { OMusicPlayer::Instance().Play(OMusicPlayer::kRandomTrack); }
void AudioLink::StopMusic() { OMusicPlayer::Instance().Stop(); }
void AudioLink::SetMusicVolume(int volume) { OMusicPlayer::Instance().SetVolume(volume); }

AudioLink& AudioLink::Players() {
    static AudioLink players;
    return players;
}

} // namespace pelloria
