#pragma once
// A procedural clip: a length, a loop flag, events at clip times and channels
// that pose named parts of the animated object. Clips are plain data, shared
// (as shared_ptr<const AnimationClip>) by every state and animator using them.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/animation/AnimationChannel.h"
#include "platform/animation/AnimationEvent.h"

namespace engine {

class AnimationClip {
public:
    std::string name;
    float length = 1.0f; // seconds; lengths below kMinLength are raised to it
    bool loop = false;
    std::vector<AnimationChannel> channels;

    static constexpr float kMinLength = 1.0f / 1000.0f;

    AnimationClip() = default;
    AnimationClip(std::string clipName, float lengthSeconds, bool looping = false)
        : name(std::move(clipName)), length(lengthSeconds), loop(looping) {}

    static std::shared_ptr<AnimationClip> Create(std::string clipName, float lengthSeconds,
                                                 bool looping = false) {
        return std::make_shared<AnimationClip>(std::move(clipName), lengthSeconds, looping);
    }

    float effectiveLength() const { return length > kMinLength ? length : kMinLength; }

    // Events, kept in time order (events at the same time keep insertion order).
    const std::vector<AnimationEvent>& events() const { return _events; }
    AnimationEvent& AddEvent(float time, std::string functionName);
    AnimationEvent& AddEvent(float time, std::string functionName, int intParameter);
    AnimationEvent& AddEvent(float time, std::string functionName, float floatParameter);
    AnimationEvent& AddEvent(float time, std::string functionName, std::string stringParameter);
    AnimationEvent& AddEvent(AnimationEvent event);
    void ClearEvents() { _events.clear(); }

    // Channels. Each returns the new channel for further settings (Window, Decay...).
    AnimationChannel& AddChannel(AnimationChannel channel);
    // Curves over clip seconds; an empty curve leaves its axis at rest.
    AnimationChannel& AddCurve(std::string part, AnimationChannel::Property property, AnimationCurve x,
                               AnimationCurve y = {}, AnimationCurve z = {});
    // One curve on all three scale axes (a uniform scale factor).
    AnimationChannel& AddUniformScaleCurve(std::string part, AnimationCurve factor);
    // A constant pose for the whole clip (offset, Euler degrees or scale factor).
    AnimationChannel& AddConstant(std::string part, AnimationChannel::Property property, Vector3 value);
    // Sine offset of amplitude metres along axis.
    AnimationChannel& Bob(std::string part, float amplitude, float cycles = 1.0f, float phase = 0.0f,
                          Vector3 axis = Vector3::up());
    // Sine squash: y scales by 1 - a*s while x and z scale by 1 + a*s/2.
    AnimationChannel& Squash(std::string part, float amount, float cycles = 1.0f, float phase = 0.0f);
    // Sine rotation of amplitude degrees about axis (the part's local axes).
    AnimationChannel& Swing(std::string part, Vector3 axis, float degrees, float cycles = 1.0f,
                            float phase = 0.0f);
    // A thrust and return over [start, end] of the clip: along axis by amount
    // metres (Position), about axis by amount degrees (Rotation) or scale factor
    // 1 + axis*amount (Scale).
    AnimationChannel& Punch(std::string part, AnimationChannel::Property property, Vector3 axis, float amount,
                            float start = 0.0f, float end = 1.0f, float peak = 0.3f);
    // Continuous rotation: turns full turns about axis over the clip.
    AnimationChannel& Spin(std::string part, Vector3 axis, float turns = 1.0f);
    // Jitter of amount (metres or degrees) weighted per axis, about cycles wobbles per clip.
    AnimationChannel& Shake(std::string part, AnimationChannel::Property property, float amount,
                            float cycles = 8.0f, Vector3 axisWeights = Vector3::one());

private:
    std::vector<AnimationEvent> _events;
};

} // namespace engine
