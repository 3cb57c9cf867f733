#pragma once

namespace engine {

class AudioClip;
class AudioMixer;

// One playback channel: a clip with volume, pitch, loop and mute, plus any one-shots started on it.
// Sources live in their mixer (AudioMixer::CreateSource) and are safe to use from the game thread while
// the device thread mixes. A clip must outlive every source playing it (clips live in the SoundBank).
class AudioSource {
public:
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    // Changing the clip stops the current one.
    void SetClip(const AudioClip* clip);
    const AudioClip* Clip() const;
    // 0..1, clamped.
    void SetVolume(float volume);
    float Volume() const;
    // Playback rate: 2 plays an octave higher in half the time. Clamped to [0, 8]; 0 holds the position.
    void SetPitch(float pitch);
    float Pitch() const;
    void SetLoop(bool loop);
    bool Loop() const;
    // A muted source keeps playing, silently.
    void SetMute(bool mute);
    bool Mute() const;

    // Starts the clip from its beginning, cutting (with a few milliseconds' fade) what it played.
    void Play();
    // Stops the clip and this source's one-shots.
    void Stop();
    // True while the clip or any one-shot of this source plays.
    bool IsPlaying() const;
    // Plays `clip` once on top of whatever this source plays, at the source's volume times `volumeScale`
    // and at its pitch. False when every one-shot voice of the mixer is busy.
    bool PlayOneShot(const AudioClip& clip, float volumeScale = 1.0f);
    // Seconds into the clip.
    float Time() const;

private:
    friend class AudioMixer;
    AudioSource() = default;
    void Reset();

    AudioMixer* _mixer = nullptr;
    int _index = -1;
    bool _inUse = false;
    const AudioClip* _clip = nullptr;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    bool _loop = false;
    bool _mute = false;
    bool _playing = false;
    double _position = 0.0; // in clip frames
    int _oneShots = 0;      // one-shot voices this source owns
};

} // namespace engine
