#pragma once

#include "platform/audio/AudioSource.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class AudioClip;

// Mixes every playing source into an interleaved float buffer for the device.
// All storage is reserved at construction: creating sources, playing and mixing allocate nothing.
// Mix is deterministic, takes the mixer's lock for its duration, and may run on the device thread
// while the game thread drives the sources.
class AudioMixer {
public:
    static constexpr float kLimiterThreshold = 0.95f;

    // channels: 1 (mono) or 2 (stereo, both channels equal).
    explicit AudioMixer(int sampleRate = 48000, int channels = 2, int maxSources = 32, int maxOneShots = 32);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    int SampleRate() const { return _sampleRate; }
    int Channels() const { return _channels; }

    // A fresh source (volume 1, pitch 1, no clip), or nullptr when all are in use.
    AudioSource* CreateSource();
    // Stops the source and returns it to the pool; the pointer must not be used afterwards.
    void DestroySource(AudioSource* source);
    int SourceCount() const;

    // Writes `frames` frames (frames * Channels() floats) and advances every playback by them.
    void Mix(float* out, int frames);
    // Advances every playback by `frames` without producing sound (a headless device).
    void Advance(int frames);

    // 0..1, applied to the whole mix.
    void SetMasterVolume(float volume);
    float MasterVolume() const;

    // The platform's mute switch. While muted the mix is silent but playback goes on.
    void SetDeviceMuted(bool muted);
    bool IsDeviceMuted() const;
    // Called (on the caller's thread, outside the lock) whenever the mute state changes.
    void SetDeviceMuteListener(std::function<void(bool muted)> listener);

    // Called on the caller's thread, outside the lock, with every clip handed to a source (SetClip,
    // PlayOneShot) before the mix may read it: the clips' owner finishes their samples there.
    void SetClipGate(std::function<void(const AudioClip&)> gate);

    // Playing clips plus one-shot and fading voices.
    int ActiveVoiceCount() const;
    void StopAll();

private:
    friend class AudioSource;

    struct Voice {
        const AudioClip* clip = nullptr;
        double position = 0.0;
        float gain = 1.0f;  // a one-shot's volume scale; a fade's frozen gain
        float pitch = 1.0f; // a fade's frozen pitch
        int owner = -1;     // the source of a one-shot; -1 for a fade-out
        int fadeLeft = 0;   // frames left of a fade-out
        bool loop = false;
        bool active = false;
    };

    // The lock every source operation and the mix take.
    std::mutex& Mutex() const { return _mutex; }
    static float GainOf(const AudioSource& s) { return s._mute ? 0.0f : s._volume; }
    double StepFor(const AudioClip& clip, float pitch) const;
    Voice* FreeVoice();
    // Moves what a source plays (clip and one-shots) into short fade-outs.
    void ReleasePlaybackLocked(AudioSource& source);
    void FadeOutLocked(const AudioClip* clip, double position, float gain, float pitch, bool loop);
    bool PlayOneShotLocked(AudioSource& source, const AudioClip& clip, float volumeScale);
    void Run(float* out, int frames);
    void Limit(float* out, int frames);

    mutable std::mutex _mutex;
    int _sampleRate;
    int _channels;
    int _maxSources;
    int _fadeFrames;
    std::unique_ptr<AudioSource[]> _sources;
    std::vector<Voice> _voices;
    float _masterVolume = 1.0f;
    bool _deviceMuted = false;
    float _limiterEnvelope = 0.0f;
    float _limiterRelease = 0.0f;
    std::function<void(bool)> _onDeviceMuteChanged;
    std::function<void(const AudioClip&)> _clipGate;
};

} // namespace engine
