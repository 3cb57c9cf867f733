/*
 * Builds the content of a clip: events are inserted in time order, channels appended in call
 * order. The motion helpers fill in a channel and pass it to AddChannel, and the event overloads
 * all go through the one that hashes the function name. The references returned point into the
 * clip's vectors, so adding another event or channel can invalidate them.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>

#include "platform/animation/AnimationHash.h"

namespace engine {

using Property = AnimationChannel::Property;
using Motion = AnimationChannel::Motion;

AnimationEvent& AnimationClip::AddEvent(AnimationEvent event) {
    // The animator picks handlers by this hash, so changing functionName later through the
    // returned reference would leave the old handlers attached to the event.
    event.functionHash = AnimatorStringToHash(event.functionName);
    // Finds the first later event: with events at 0.2 and 0.5, a new one at 0.5 goes after both.
    // Animator::StepState stops at the first event beyond its range, so changing time through the
    // returned reference can make it miss events.
    auto it = std::upper_bound(_events.begin(), _events.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    return *_events.insert(it, std::move(event));
}

AnimationEvent& AnimationClip::AddEvent(float time, std::string functionName) {
    AnimationEvent e;
    e.time = time;
    e.functionName = std::move(functionName);
    return AddEvent(std::move(e));
}

AnimationEvent& AnimationClip::AddEvent(float time, std::string functionName, int intParameter) {
    AnimationEvent& e = AddEvent(time, std::move(functionName));
    e.intParameter = intParameter;
    return e;
}

AnimationEvent& AnimationClip::AddEvent(float time, std::string functionName, float floatParameter) {
    AnimationEvent& e = AddEvent(time, std::move(functionName));
    e.floatParameter = floatParameter;
    return e;
}

AnimationEvent& AnimationClip::AddEvent(float time, std::string functionName, std::string stringParameter) {
    AnimationEvent& e = AddEvent(time, std::move(functionName));
    e.stringParameter = std::move(stringParameter);
    return e;
}

AnimationChannel& AnimationClip::AddChannel(AnimationChannel channel) {
    channels.push_back(std::move(channel));
    return channels.back();
}

AnimationChannel& AnimationClip::AddCurve(std::string part, Property property, AnimationCurve x,
                                          AnimationCurve y, AnimationCurve z) {
    AnimationChannel c;
    c.part = std::move(part);
    c.property = property;
    c.motion = Motion::Curve;
    c.x = std::move(x);
    c.y = std::move(y);
    c.z = std::move(z);
    return AddChannel(std::move(c));
}

AnimationChannel& AnimationClip::AddUniformScaleCurve(std::string part, AnimationCurve factor) {
    AnimationChannel& c = AddCurve(std::move(part), Property::Scale, std::move(factor));
    // Without the flag the empty y and z curves would hold their axes at factor 1, and the part
    // would stretch along x alone.
    c.uniform = true;
    return c;
}

AnimationChannel& AnimationClip::AddConstant(std::string part, Property property, Vector3 value) {
    // The curves span the length the clip has now; a length assigned later does not move their
    // keys.
    float len = effectiveLength();
    return AddCurve(std::move(part), property, AnimationCurve::Constant(0.0f, len, value.x),
                    AnimationCurve::Constant(0.0f, len, value.y),
                    AnimationCurve::Constant(0.0f, len, value.z));
}

static AnimationChannel Make(std::string part, Property property, Motion motion, Vector3 axis,
                             float amplitude, float cycles, float phase) {
    AnimationChannel c;
    c.part = std::move(part);
    c.property = property;
    c.motion = motion;
    c.axis = axis;
    c.amplitude = amplitude;
    c.cycles = cycles;
    c.phase = phase;
    return c;
}

AnimationChannel& AnimationClip::Bob(std::string part, float amplitude, float cycles, float phase,
                                     Vector3 axis) {
    return AddChannel(Make(std::move(part), Property::Position, Motion::Bob, axis, amplitude, cycles, phase));
}

AnimationChannel& AnimationClip::Squash(std::string part, float amount, float cycles, float phase) {
    // The motion itself ignores property and axis, but the animator derives from the property
    // which part of a transform it writes, so it has to be Scale here.
    return AddChannel(
        Make(std::move(part), Property::Scale, Motion::Squash, Vector3::up(), amount, cycles, phase));
}

AnimationChannel& AnimationClip::Swing(std::string part, Vector3 axis, float degrees, float cycles,
                                       float phase) {
    return AddChannel(Make(std::move(part), Property::Rotation, Motion::Swing, axis, degrees, cycles, phase));
}

AnimationChannel& AnimationClip::Punch(std::string part, Property property, Vector3 axis, float amount,
                                       float start, float end, float peak) {
    // The punch shape runs once per window and reads neither cycles nor phase.
    AnimationChannel c = Make(std::move(part), property, Motion::Punch, axis, amount, 1.0f, 0.0f);
    c.start = start;
    c.end = end;
    c.peak = peak;
    return AddChannel(std::move(c));
}

AnimationChannel& AnimationClip::Spin(std::string part, Vector3 axis, float turns) {
    // The angle comes from cycles alone, so the amplitude stays 0: turns = 2 gives 720 degrees
    // over the clip.
    return AddChannel(Make(std::move(part), Property::Rotation, Motion::Spin, axis, 0.0f, turns, 0.0f));
}

AnimationChannel& AnimationClip::Shake(std::string part, Property property, float amount, float cycles,
                                       Vector3 axisWeights) {
    return AddChannel(Make(std::move(part), property, Motion::Shake, axisWeights, amount, cycles, 0.0f));
}

} // namespace engine
