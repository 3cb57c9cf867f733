/*
 * Sums playing sources and a fixed pool of voices into one buffer, then applies the master volume
 * and limits the peaks. A source's own clip advances the source's position, while one-shots and
 * fade-outs run in voices; a sound cut short hands its tail to a voice if one can be had. Mix and
 * Advance share Run, so playback moves on equally with or without output. The Locked methods,
 * FreeVoice, Run and Limit take no lock themselves: the caller must hold the mutex.
 */
#include "platform/audio/AudioMixer.h"

#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

constexpr float kFadeSeconds = 0.004f;
constexpr float kLimiterReleaseSeconds = 0.05f;

struct Playback {
    const AudioClip* clip;
    double* position;
    double step;
    bool loop;
    float gain;
    int* fadeLeft; // non-null: fading out linearly over fadeTotal frames
    int fadeTotal;
};

// Adds one playback into `out` (unless null) with linear interpolation and advances it by `frames`.
// Returns false once it has ended.
bool Render(const Playback& p, float* out, int frames, int channels) {
    const int n = p.clip->FrameCount();
    if (n == 0) return false;
    const double length = n;
    double position = *p.position;

    if (out == nullptr || p.gain == 0.0f) {
        // Silent: only the position moves.
        if (p.fadeLeft) {
            *p.fadeLeft -= frames;
            if (*p.fadeLeft <= 0) return false;
        }
        position += p.step * frames;
        if (position >= length) {
            if (!p.loop) return false;
            position = std::fmod(position, length);
        }
        *p.position = position;
        return true;
    }

    const float* s = p.clip->samples.data();
    for (int f = 0; f < frames; ++f) {
        // A loop can be stored past its end, so wrap before reading: with 100 frames, position
        // 100.4 becomes 0.4. The fmod also covers steps longer than the whole clip.
        if (position >= length) {
            if (!p.loop) return false;
            position = std::fmod(position, length);
        }
        const int i = static_cast<int>(position);
        const float frac = static_cast<float>(position - i);
        const float a = s[i];
        // The last frame blends towards the first when looping, otherwise towards silence.
        const float b = i + 1 < n ? s[i + 1] : (p.loop ? s[0] : 0.0f);
        float v = (a + (b - a) * frac) * p.gain;
        // With a 192-frame fade the factor runs from 192/192 down to 1/192, and the playback ends
        // when fadeLeft reaches 0.
        if (p.fadeLeft) v *= static_cast<float>(*p.fadeLeft) / static_cast<float>(p.fadeTotal);
        float* frame = out + static_cast<size_t>(f) * channels;
        frame[0] += v;
        if (channels == 2) frame[1] += v;
        position += p.step;
        if (p.fadeLeft && --*p.fadeLeft <= 0) return false;
    }
    *p.position = position;
    return p.loop || position < length;
}

} // namespace

// Arguments are forced into range, and the fade time becomes frames: 192 at 48000 Hz. With
// maxSources 0 one source is still allocated, but CreateSource never hands it out.
AudioMixer::AudioMixer(int sampleRate, int channels, int maxSources, int maxOneShots)
    : _sampleRate(std::clamp(sampleRate, 8000, 192000)), _channels(std::clamp(channels, 1, 2)),
      _maxSources(std::max(maxSources, 0)),
      _fadeFrames(std::max(1, static_cast<int>(std::lround(kFadeSeconds * _sampleRate)))),
      _sources(new AudioSource[std::max(maxSources, 1)]), _voices(std::max(maxOneShots, 0)) {
    for (int i = 0; i < _maxSources; ++i) {
        _sources[i]._mixer = this;
        _sources[i]._index = i;
    }
    _limiterRelease = std::exp(-1.0f / (kLimiterReleaseSeconds * _sampleRate));
}

AudioMixer::~AudioMixer() = default;

AudioSource* AudioMixer::CreateSource() {
    std::lock_guard lock(_mutex);
    for (int i = 0; i < _maxSources; ++i) {
        AudioSource& s = _sources[i];
        if (s._inUse) continue;
        s.Reset();
        s._inUse = true;
        return &s;
    }
    return nullptr;
}

void AudioMixer::DestroySource(AudioSource* source) {
    if (!source || source->_mixer != this) return;
    std::lock_guard lock(_mutex);
    if (!source->_inUse) return;
    // Must come before Reset, which clears the clip, volume and one-shot count that the fade-outs
    // are built from.
    ReleasePlaybackLocked(*source);
    source->Reset();
}

int AudioMixer::SourceCount() const {
    std::lock_guard lock(_mutex);
    int count = 0;
    for (int i = 0; i < _maxSources; ++i)
        count += _sources[i]._inUse ? 1 : 0;
    return count;
}

// Clip frames to move per output frame: a 44100 Hz clip on a 48000 Hz mixer at pitch 2 steps
// 1.8375 frames.
double AudioMixer::StepFor(const AudioClip& clip, float pitch) const {
    return static_cast<double>(clip.sampleRate) / _sampleRate * pitch;
}

// Prefers an idle voice, then the fade-out with the fewest frames left. One-shots still owned by a
// source are never taken, so null means they hold every voice.
AudioMixer::Voice* AudioMixer::FreeVoice() {
    Voice* fading = nullptr;
    for (Voice& v : _voices) {
        if (!v.active) return &v;
        if (v.owner < 0 && (!fading || v.fadeLeft < fading->fadeLeft)) fading = &v;
    }
    return fading; // a fade-out nearly done is the cheapest voice to take over
}

// Copies the playback state, so the caller may reset or reuse the source at once. The loop flag
// goes along, so a loop near its end wraps during the fade.
void AudioMixer::FadeOutLocked(const AudioClip* clip, double position, float gain, float pitch, bool loop) {
    if (!clip || gain == 0.0f) return;
    Voice* v = FreeVoice();
    if (!v) return; // no voice left: the sound is simply cut
    *v = Voice{clip, position, gain, pitch, -1, _fadeFrames, loop, true};
}

void AudioMixer::ReleasePlaybackLocked(AudioSource& source) {
    const float gain = GainOf(source);
    if (source._playing) FadeOutLocked(source._clip, source._position, gain, source._pitch, source._loop);
    source._playing = false;
    source._position = 0.0;
    if (source._oneShots == 0) return;
    for (Voice& v : _voices) {
        if (!v.active || v.owner != source._index) continue;
        v.owner = -1;
        // Once detached, the voice no longer gets its owner's volume or pitch in Run, so both are
        // frozen here: scale 0.5 at volume 0.8 leaves gain 0.4.
        v.gain *= gain;
        v.pitch = source._pitch;
        v.fadeLeft = _fadeFrames;
        if (v.gain == 0.0f) v.active = false;
    }
    source._oneShots = 0;
}

bool AudioMixer::PlayOneShotLocked(AudioSource& source, const AudioClip& clip, float volumeScale) {
    if (clip.FrameCount() == 0) return false;
    Voice* v = FreeVoice();
    if (!v) return false;
    *v = Voice{&clip, 0.0, std::max(volumeScale, 0.0f), 1.0f, source._index, 0, false, true};
    // Run takes this back when the voice ends; IsPlaying relies on the count.
    ++source._oneShots;
    return true;
}

void AudioMixer::Run(float* out, int frames) {
    for (int i = 0; i < _maxSources; ++i) {
        AudioSource& s = _sources[i];
        if (!s._inUse || !s._playing) continue;
        const Playback p{s._clip, &s._position, StepFor(*s._clip, s._pitch), s._loop, GainOf(s), nullptr, 0};
        if (!Render(p, out, frames, _channels)) {
            s._playing = false;
            s._position = 0.0;
        }
    }
    for (Voice& v : _voices) {
        if (!v.active) continue;
        AudioSource* owner = v.owner >= 0 ? &_sources[v.owner] : nullptr;
        // One-shots follow their source's current volume, mute and pitch; fade-outs have no owner
        // and use the values stored in the voice.
        const float gain = owner ? v.gain * GainOf(*owner) : v.gain;
        const float pitch = owner ? owner->_pitch : v.pitch;
        const Playback p{v.clip,     &v.position, StepFor(*v.clip, pitch),
                         v.loop,     gain,        owner ? nullptr : &v.fadeLeft,
                         _fadeFrames};
        if (!Render(p, out, frames, _channels)) {
            v.active = false;
            if (owner) --owner->_oneShots;
        }
    }
}

// A peak limiter with instant attack: the envelope never falls below the current peak, so the output
// never exceeds the threshold, and it recovers smoothly once loud passages end.
void AudioMixer::Limit(float* out, int frames) {
    float env = _limiterEnvelope;
    for (int f = 0; f < frames; ++f) {
        float* frame = out + static_cast<size_t>(f) * _channels;
        float peak = std::fabs(frame[0]);
        if (_channels == 2) peak = std::max(peak, std::fabs(frame[1]));
        // The envelope jumps up to a new peak but decays by a constant factor per frame. A peak of
        // 1.9 gives a gain of 0.95 / 1.9 = 0.5, applied to both channels alike.
        env = std::max(peak, env * _limiterRelease);
        if (env > kLimiterThreshold) {
            const float g = kLimiterThreshold / env;
            frame[0] *= g;
            if (_channels == 2) frame[1] *= g;
        }
    }
    _limiterEnvelope = env;
}

void AudioMixer::Mix(float* out, int frames) {
    if (!out || frames <= 0) return;
    const size_t count = static_cast<size_t>(frames) * _channels;
    std::memset(out, 0, count * sizeof(float));
    std::lock_guard lock(_mutex);
    // Runs before the mute check so that positions keep moving while muted; its output is then
    // wiped, and the limiter starts afresh after unmuting.
    Run(out, frames);
    if (_deviceMuted) {
        std::memset(out, 0, count * sizeof(float));
        _limiterEnvelope = 0.0f;
        return;
    }
    if (_masterVolume != 1.0f)
        for (size_t i = 0; i < count; ++i)
            out[i] *= _masterVolume;
    Limit(out, frames);
}

void AudioMixer::Advance(int frames) {
    if (frames <= 0) return;
    std::lock_guard lock(_mutex);
    Run(nullptr, frames);
}

void AudioMixer::SetMasterVolume(float volume) {
    std::lock_guard lock(_mutex);
    _masterVolume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

float AudioMixer::MasterVolume() const {
    std::lock_guard lock(_mutex);
    return _masterVolume;
}

void AudioMixer::SetDeviceMuted(bool muted) {
    {
        // The lock ends before the listener runs: std::mutex isn't recursive, so a listener
        // calling back into the mixer under it would deadlock.
        std::lock_guard lock(_mutex);
        if (_deviceMuted == muted) return;
        _deviceMuted = muted;
    }
    if (_onDeviceMuteChanged) _onDeviceMuteChanged(muted);
}

bool AudioMixer::IsDeviceMuted() const {
    std::lock_guard lock(_mutex);
    return _deviceMuted;
}

void AudioMixer::SetDeviceMuteListener(std::function<void(bool muted)> listener) {
    _onDeviceMuteChanged = std::move(listener);
}

void AudioMixer::SetClipGate(std::function<void(const AudioClip&)> gate) {
    _clipGate = std::move(gate);
}

int AudioMixer::ActiveVoiceCount() const {
    std::lock_guard lock(_mutex);
    int count = 0;
    for (int i = 0; i < _maxSources; ++i)
        count += _sources[i]._inUse && _sources[i]._playing ? 1 : 0;
    for (const Voice& v : _voices)
        count += v.active ? 1 : 0;
    return count;
}

// Cuts everything at once, without fades. Sources stay in use with their clips; their one-shot
// counts are zeroed because the voices they count go too.
void AudioMixer::StopAll() {
    std::lock_guard lock(_mutex);
    for (int i = 0; i < _maxSources; ++i) {
        _sources[i]._playing = false;
        _sources[i]._position = 0.0;
        _sources[i]._oneShots = 0;
    }
    for (Voice& v : _voices)
        v.active = false;
}

} // namespace engine
