#pragma once
// Plays a VideoClip onto a sprite renderer (the frame's sprite) or a UI raw
// image (the atlas and the frame's texture rectangle), or both. Play starts or
// resumes; a clip that makes its pictures on demand is prepared first, one step
// per update while the player's object is active, and the target keeps what it
// showed until the first frame is ready. Time runs on the game clock (or the
// unscaled one) from Update; the target is written only when the frame
// changes, and a playing frame allocates nothing. Without a renderer that draws
// pixels (headless) the player steps frames all the same.
#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/video/VideoClip.h"

namespace engine {

class RawImage;
class SpriteRenderer;

class VideoPlayer : public Component {
public:
    enum class TimeUpdateMode { GameTime, UnscaledGameTime };

    SpriteRenderer* targetSprite = nullptr;
    RawImage* targetImage = nullptr;
    bool isLooping = true;
    bool playOnAwake = false;
    // Multiplies the clip's own speed; 0 or less holds the frame.
    float playbackSpeed = 1.0f;
    TimeUpdateMode timeUpdateMode = TimeUpdateMode::GameTime;
    // Raised each time playback passes the clip's end (every loop, or once when it stops there).
    Event<VideoPlayer&> loopPointReached;
    // Raised once the clip is ready and its first frame shown.
    Event<VideoPlayer&> prepareCompleted;

    const std::shared_ptr<VideoClip>& clip() const { return _clip; }
    // A new clip starts from its first frame; playing goes on playing it.
    void SetClip(std::shared_ptr<VideoClip> clip);

    void Play();
    void Pause();
    // Stops and rewinds; the target keeps the last frame shown.
    void Stop();
    bool isPlaying() const { return _playing; }
    bool isPaused() const { return _paused; }
    bool isPrepared() const { return _clip && _clip->isPrepared(); }

    // Seconds into the clip.
    double time() const { return _time; }
    void SetTime(double seconds);
    // The frame shown now, or -1 when none has been shown yet.
    int frame() const { return _shown; }
    // Frames shown since the clip was set (loops included): a count of picture changes.
    int64_t frameChanges() const { return _changes; }

    // Steps playback by seconds of the chosen clock (Update does this each frame).
    void Advance(float seconds);

protected:
    void Awake() override;
    void Update() override;

private:
    void Show(int frame);

    std::shared_ptr<VideoClip> _clip;
    double _time = 0.0;
    int _shown = -1;
    int64_t _changes = 0;
    bool _playing = false;
    bool _paused = false;
};

} // namespace engine
