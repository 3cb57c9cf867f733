/*
 * Turns a playback clock into frame numbers of a clip and writes the pictures to the targets.
 * Update feeds Advance with the chosen frame time, Advance moves _time, and Show touches the
 * targets only when the number differs from _shown. Setting a clip puts _shown back to -1, so the
 * next Show writes even when the new clip starts on the same frame number.
 */
#include "platform/video/VideoPlayer.h"

#include <cmath>
#include <utility>

#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/RawImage.h"

namespace engine {

void VideoPlayer::SetClip(std::shared_ptr<VideoClip> clip) {
    if (clip == _clip) return;
    _clip = std::move(clip);
    _time = 0.0;
    _shown = -1;
    _changes = 0;
}

void VideoPlayer::Play() {
    if (!_clip) return;
    _playing = true;
    _paused = false;
    if (_clip->isPrepared()) Show(_clip->FrameAt(_time));
}

void VideoPlayer::Pause() {
    if (!_playing) return;
    _playing = false;
    _paused = true;
}

void VideoPlayer::Stop() {
    _playing = false;
    _paused = false;
    _time = 0.0;
}

void VideoPlayer::SetTime(double seconds) {
    if (!_clip) return;
    const double length = _clip->length();
    // Looping wraps a time past the end, so 7.5 seconds in a 3 second clip become 1.5; otherwise
    // the time stops at the length.
    _time = seconds <= 0.0
                ? 0.0
                : (seconds >= length ? (isLooping ? std::fmod(seconds, length) : length) : seconds);
    if (_clip->isPrepared() && _shown >= 0) Show(_clip->FrameAt(_time));
}

void VideoPlayer::Awake() {
    if (playOnAwake) Play();
}

void VideoPlayer::Update() {
    if (!_playing) return;
    Advance(timeUpdateMode == TimeUpdateMode::GameTime ? Time::deltaTime() : Time::unscaledDeltaTime());
}

void VideoPlayer::Advance(float seconds) {
    if (!_playing || !_clip) return;
    if (!_clip->isPrepared()) {
        // Time stands while the pictures are made; the first frame shows when they are ready.
        if (!_clip->Prepare()) return;
        // The seconds of this update are not added, so playback begins exactly at _time.
        Show(_clip->FrameAt(_time));
        prepareCompleted.Raise(*this);
        return;
    }
    if (_shown < 0) Show(_clip->FrameAt(_time));
    if (seconds > 0.0f && playbackSpeed > 0.0f) _time += static_cast<double>(seconds) * playbackSpeed;
    const double length = _clip->length();
    if (_time >= length) {
        if (isLooping) {
            // Keeps the overshoot: 2.25 in a 2 second clip goes on from 0.25.
            _time = std::fmod(_time, length);
        } else {
            _time = length;
            _playing = false;
        }
        Show(_clip->FrameAt(_time));
        loopPointReached.Raise(*this);
        return;
    }
    Show(_clip->FrameAt(_time));
}

void VideoPlayer::Show(int frame) {
    if (frame == _shown) return;
    _shown = frame;
    ++_changes;
    if (targetSprite) targetSprite->sprite = _clip->frameSprite(frame);
    if (targetImage) {
        targetImage->SetTexture(_clip->texture());
        targetImage->SetUvRect(_clip->frameUv(frame));
    }
}

} // namespace engine
