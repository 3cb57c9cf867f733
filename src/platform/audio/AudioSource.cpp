/*
 * Controls one playback slot of a mixer. Apart from Reset, the methods take the mixer's lock, so a
 * change never lands in the middle of a mix; the position kept here advances only when the mixer
 * runs. A clip cut short is passed to the mixer to fade.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// NaN and infinities become the lower bound, so such a volume is silent and such a pitch holds the
// position.
float Clamp(float value, float lo, float hi) {
    return std::isfinite(value) ? std::clamp(value, lo, hi) : lo;
}

} // namespace

// Leaves _mixer and _index, which tie the slot to its mixer. One-shot voices must be released
// first, as only their count is cleared here.
void AudioSource::Reset() {
    _inUse = false;
    _clip = nullptr;
    _volume = 1.0f;
    _pitch = 1.0f;
    _loop = false;
    _mute = false;
    _playing = false;
    _position = 0.0;
    _oneShots = 0;
}

void AudioSource::SetClip(const AudioClip* clip) {
    // Called before the lock is taken, so the device can go on mixing while the gate works.
    if (clip && _mixer->_clipGate) _mixer->_clipGate(*clip);
    std::lock_guard lock(_mixer->Mutex());
    if (clip == _clip) return;
    if (_playing) {
        _mixer->FadeOutLocked(_clip, _position, AudioMixer::GainOf(*this), _pitch, _loop);
        _playing = false;
    }
    _clip = clip;
    _position = 0.0;
}

const AudioClip* AudioSource::Clip() const {
    std::lock_guard lock(_mixer->Mutex());
    return _clip;
}

void AudioSource::SetVolume(float volume) {
    std::lock_guard lock(_mixer->Mutex());
    _volume = Clamp(volume, 0.0f, 1.0f);
}

float AudioSource::Volume() const {
    std::lock_guard lock(_mixer->Mutex());
    return _volume;
}

void AudioSource::SetPitch(float pitch) {
    std::lock_guard lock(_mixer->Mutex());
    _pitch = Clamp(pitch, 0.0f, 8.0f);
}

float AudioSource::Pitch() const {
    std::lock_guard lock(_mixer->Mutex());
    return _pitch;
}

void AudioSource::SetLoop(bool loop) {
    std::lock_guard lock(_mixer->Mutex());
    _loop = loop;
}

bool AudioSource::Loop() const {
    std::lock_guard lock(_mixer->Mutex());
    return _loop;
}

void AudioSource::SetMute(bool mute) {
    std::lock_guard lock(_mixer->Mutex());
    _mute = mute;
}

bool AudioSource::Mute() const {
    std::lock_guard lock(_mixer->Mutex());
    return _mute;
}

void AudioSource::Play() {
    std::lock_guard lock(_mixer->Mutex());
    // The old run fades in a voice while the new one starts at frame 0; one-shots carry on.
    if (_playing) _mixer->FadeOutLocked(_clip, _position, AudioMixer::GainOf(*this), _pitch, _loop);
    _position = 0.0;
    _playing = _clip != nullptr && _clip->FrameCount() > 0;
}

void AudioSource::Stop() {
    std::lock_guard lock(_mixer->Mutex());
    _mixer->ReleasePlaybackLocked(*this);
}

bool AudioSource::IsPlaying() const {
    std::lock_guard lock(_mixer->Mutex());
    return _playing || _oneShots > 0;
}

bool AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale) {
    if (_mixer->_clipGate) _mixer->_clipGate(clip);
    std::lock_guard lock(_mixer->Mutex());
    return _mixer->PlayOneShotLocked(*this, clip, Clamp(volumeScale, 0.0f, 16.0f));
}

float AudioSource::Time() const {
    std::lock_guard lock(_mixer->Mutex());
    if (!_clip || _clip->sampleRate <= 0) return 0.0f;
    // The position counts clip frames, so 22050 at 44100 Hz is 0.5 s at whatever pitch.
    return static_cast<float>(_position / _clip->sampleRate);
}

} // namespace engine
