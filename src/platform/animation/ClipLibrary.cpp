/*
 * Builds ready-made clips in code for a figure whose part names, size and intensity come in a
 * ClipParts. Each function creates a clip, adds channels to it, mostly through a local Builder,
 * and returns it to the caller. Parts with an empty name are skipped, so a figure without arms or
 * a head still gets a usable clip. Idle, Walk, Run, CarryWalk and Win loop; the others play once.
 */
#include "platform/animation/ClipLibrary.h"

#include <initializer_list>
#include <utility>

namespace engine {

namespace {

using Property = AnimationChannel::Property;

constexpr Vector3 kX = Vector3::right();
constexpr Vector3 kY = Vector3::up();
constexpr Vector3 kZ = Vector3::forward();

// A curve through (fraction of length, value) keys with flat tangents: each
// segment eases in and out and never overshoots its keys.
AnimationCurve Keys(float length, std::initializer_list<std::pair<float, float>> keys) {
    // Key times are stored in seconds: fraction 0.35 of a 2 s clip becomes a key at 0.7 s. The two
    // zeros are the flat tangents.
    AnimationCurve c;
    for (const auto& [t, v] : keys)
        c.AddKey(Keyframe{t * length, v, 0.0f, 0.0f});
    return c;
}

// Adds channels only for parts the figure has.
struct Builder {
    // Both members are references, so a Builder must not outlive the clip or the parts it was made
    // from.
    AnimationClip& clip;
    const ClipParts& p;
    float k() const { return p.intensity; }
    // Offsets grow with the figure as well as with intensity: 0.04 at size 2 and intensity 1.5
    // gives 0.12. Angles use k() alone, since a rotation looks the same at any size.
    float m(float metres) const { return metres * p.size * p.intensity; }

    void Swing(const std::string& part, Vector3 axis, float degrees, float phase) {
        if (!part.empty()) clip.Swing(part, axis, degrees * k(), 1.0f, phase);
    }
    void Bounce(const std::string& part, float metres) {
        if (!part.empty()) clip.Bob(part, m(metres), 1.0f, 0.0f).Bounce();
    }
    // The value is taken as it is, without intensity. A caller that wants it scaled multiplies by
    // k() itself, as Run does.
    void Hold(const std::string& part, Property property, Vector3 value) {
        if (!part.empty()) clip.AddConstant(part, property, value);
    }
    void Rotate(const std::string& part, AnimationCurve x, AnimationCurve y = {}, AnimationCurve z = {}) {
        if (!part.empty()) clip.AddCurve(part, Property::Rotation, std::move(x), std::move(y), std::move(z));
    }
    void Move(const std::string& part, AnimationCurve x, AnimationCurve y = {}, AnimationCurve z = {}) {
        if (!part.empty()) clip.AddCurve(part, Property::Position, std::move(x), std::move(y), std::move(z));
    }
    // The amount is not scaled here, because it may be degrees or metres: callers pass it through
    // k() or m() to suit the property.
    void Punch(const std::string& part, Property property, Vector3 axis, float amount, float start, float end,
               float peak) {
        if (!part.empty()) clip.Punch(part, property, axis, amount, start, end, peak);
    }

    // Legs in opposite phase, arms opposite to their legs.
    void Stride(float legDegrees, float armDegrees) {
        Swing(p.legL, kX, legDegrees, 0.0f);
        Swing(p.legR, kX, legDegrees, 0.5f);
        // Zero adds no arm channels at all, which leaves the arms to the caller, as in CarryWalk
        // and Win.
        if (armDegrees != 0.0f) {
            Swing(p.armL, kX, armDegrees, 0.5f);
            Swing(p.armR, kX, armDegrees, 0.0f);
        }
    }
};

} // namespace

std::shared_ptr<AnimationClip> ClipLibrary::Idle(const ClipParts& parts, float length) {
    auto clip = AnimationClip::Create("Idle", length, true);
    Builder b{*clip, parts};
    // Squash and Bob are called on the clip directly, so the check for a missing part has to be
    // made here.
    if (!parts.body.empty()) clip->Squash(parts.body, 0.03f * b.k());
    if (!parts.head.empty()) clip->Bob(parts.head, b.m(0.015f), 1.0f, 0.15f);
    b.Swing(parts.head, kY, 5.0f, 0.25f);
    // Both arms drift outwards together, like breathing.
    b.Swing(parts.armL, kZ, -4.0f, 0.0f);
    b.Swing(parts.armR, kZ, 4.0f, 0.0f);
    return clip;
}

std::shared_ptr<AnimationClip> ClipLibrary::Walk(const ClipParts& parts, float length) {
    auto clip = AnimationClip::Create("Walk", length, true);
    Builder b{*clip, parts};
    // Degrees are given for intensity 1; at intensity 2 the legs swing by 50.
    b.Stride(25.0f, 20.0f);
    b.Bounce(parts.body, 0.04f);
    b.Swing(parts.body, kY, 4.0f, 0.0f);
    return clip;
}

std::shared_ptr<AnimationClip> ClipLibrary::Run(const ClipParts& parts, float length) {
    auto clip = AnimationClip::Create("Run", length, true);
    Builder b{*clip, parts};
    b.Stride(45.0f, 40.0f);
    b.Bounce(parts.body, 0.08f);
    b.Swing(parts.body, kY, 6.0f, 0.0f);
    // A steady forward lean about x, while the sway above turns about y. It grows with intensity,
    // so a livelier run leans further.
    b.Hold(parts.body, Property::Rotation, {12.0f * b.k(), 0.0f, 0.0f});
    return clip;
}

std::shared_ptr<AnimationClip> ClipLibrary::CarryWalk(const ClipParts& parts, float length) {
    auto clip = AnimationClip::Create("CarryWalk", length, true);
    Builder b{*clip, parts};
    b.Stride(25.0f, 0.0f);
    // The carrying pose is fixed at 75 degrees whatever the intensity, so the arms stay where the
    // load is; only the small swing added below scales.
    b.Hold(parts.armL, Property::Rotation, {-75.0f, 0.0f, 0.0f});
    b.Hold(parts.armR, Property::Rotation, {-75.0f, 0.0f, 0.0f});
    b.Swing(parts.armL, kX, 4.0f, 0.5f);
    b.Swing(parts.armR, kX, 4.0f, 0.0f);
    b.Bounce(parts.body, 0.03f);
    return clip;
}

std::shared_ptr<AnimationClip> ClipLibrary::Win(const ClipParts& parts, float length) {
    auto clip = AnimationClip::Create("Win", length, true);
    Builder b{*clip, parts};
    b.Bounce(parts.body, 0.08f);
    b.Swing(parts.body, kY, 15.0f, 0.0f);
    // Opposite signs about z mirror the two arms. The raise itself ignores intensity, while the
    // wave added to it scales.
    b.Hold(parts.armL, Property::Rotation, {0.0f, 0.0f, -150.0f});
    b.Hold(parts.armR, Property::Rotation, {0.0f, 0.0f, 150.0f});
    // Builder::Swing always passes 1.0f as the fourth argument; the wave needs 2.0f, so it goes to
    // the clip directly and repeats the check for a missing part.
    if (!parts.armL.empty()) clip->Swing(parts.armL, kZ, 20.0f * b.k(), 2.0f);
    if (!parts.armR.empty()) clip->Swing(parts.armR, kZ, -20.0f * b.k(), 2.0f);
    b.Swing(parts.head, kZ, 10.0f, 0.0f);
    b.Stride(10.0f, 0.0f);
    return clip;
}

std::shared_ptr<AnimationClip> ClipLibrary::Punch(const ClipParts& parts, float length) {
    auto clip = AnimationClip::Create("Punch", length, false);
    Builder b{*clip, parts};
    // Turn and forward push of the arm share the same start, end and peak, so the reach is
    // greatest just when the arm is fully raised.
    b.Punch(parts.armR, Property::Rotation, kX, -85.0f * b.k(), 0.1f, 0.8f, 0.35f);
    b.Punch(parts.armR, Property::Position, kZ, b.m(0.15f), 0.1f, 0.8f, 0.35f);
    b.Punch(parts.armL, Property::Rotation, kX, 20.0f * b.k(), 0.1f, 0.8f, 0.35f);
    // The body starts before the arms and ends after them (0.05 to 0.85 around 0.1 to 0.8), so the
    // twist carries the blow.
    b.Punch(parts.body, Property::Rotation, kY, -15.0f * b.k(), 0.05f, 0.85f, 0.4f);
    b.Punch(parts.body, Property::Rotation, kX, 8.0f * b.k(), 0.05f, 0.85f, 0.4f);
    return clip;
}

std::shared_ptr<AnimationClip> ClipLibrary::Attack(const ClipParts& parts, float length) {
    auto clip = AnimationClip::Create("Attack", length, false);
    Builder b{*clip, parts};
    float k = b.k();
    // Makes a new curve on each call, since Rotate takes its curves by value. At intensity 1 the
    // arms go to -150 degrees by 35% of the clip, strike through to -40 by 55%, and return to 0.
    auto arms = [&] {
        return Keys(length, {{0.0f, 0.0f}, {0.35f, -150.0f * k}, {0.55f, -40.0f * k}, {1.0f, 0.0f}});
    };
    b.Rotate(parts.armL, arms());
    b.Rotate(parts.armR, arms());
    b.Rotate(parts.body, Keys(length, {{0.0f, 0.0f}, {0.35f, -10.0f * k}, {0.55f, 15.0f * k}, {1.0f, 0.0f}}));
    return clip;
}

std::shared_ptr<AnimationClip> ClipLibrary::Roar(const ClipParts& parts, float length) {
    auto clip = AnimationClip::Create("Roar", length, false);
    Builder b{*clip, parts};
    float k = b.k();
    // Rises to v, holds it and returns to 0: in a 2 s clip the pose is reached at 0.4 s and held
    // until 1.6 s.
    auto hold = [&](float v) { return Keys(length, {{0.0f, 0.0f}, {0.2f, v}, {0.8f, v}, {1.0f, 0.0f}}); };
    b.Rotate(parts.head, hold(-30.0f * k));
    b.Rotate(parts.armL, {}, {}, hold(-70.0f * k));
    b.Rotate(parts.armR, {}, {}, hold(70.0f * k));
    if (!parts.body.empty()) {
        // The window matches the plateau of hold, so the body shakes only while the pose is held.
        clip->Shake(parts.body, Property::Rotation, 3.0f * k, 20.0f).Window(0.2f, 0.8f);
        // Scale rests at 1, not 0, so intensity is applied only to the part above 1: the body
        // swells to 1.06 at intensity 1 and keeps its size at intensity 0.
        clip->AddUniformScaleCurve(
            parts.body,
            Keys(length, {{0.0f, 1.0f}, {0.2f, 1.0f + 0.06f * k}, {0.8f, 1.0f + 0.06f * k}, {1.0f, 1.0f}}));
    }
    return clip;
}

std::shared_ptr<AnimationClip> ClipLibrary::Hit(const ClipParts& parts, float length) {
    auto clip = AnimationClip::Create("Hit", length, false);
    Builder b{*clip, parts};
    // The peak at 0.2 makes the recoil quick and the recovery slow. The tilt and the push
    // backwards share their timing.
    b.Punch(parts.body, Property::Rotation, kX, -15.0f * b.k(), 0.0f, 1.0f, 0.2f);
    b.Punch(parts.body, Property::Position, Vector3::back(), b.m(0.08f), 0.0f, 1.0f, 0.2f);
    if (!parts.head.empty()) clip->Shake(parts.head, Property::Rotation, 8.0f * b.k(), 6.0f).Decay(1.0f);
    return clip;
}

std::shared_ptr<AnimationClip> ClipLibrary::Die(const ClipParts& parts, float length) {
    auto clip = AnimationClip::Create("Die", length, false);
    Builder b{*clip, parts};
    // The fall scales with size but not with intensity, because the body must end up lying down in
    // any case; only the first stagger uses k().
    float s = parts.size;
    // Stagger forwards, fall on the back with a small rebound, lie, sink.
    b.Rotate(parts.body, Keys(length, {{0.0f, 0.0f},
                                       {0.15f, 6.0f * b.k()},
                                       {0.5f, -85.0f},
                                       {0.6f, -78.0f},
                                       {0.7f, -85.0f},
                                       {1.0f, -85.0f}}));
    // Height drops by halfway, stays level through the rebound and then sinks: at size 2 it is
    // -0.7 at 50% and -2.4 at the end. The last keys are not 0, so the clip ends with the figure
    // down rather than back at rest.
    b.Move(parts.body, {},
           Keys(length, {{0.0f, 0.0f}, {0.5f, -0.35f * s}, {0.7f, -0.35f * s}, {1.0f, -1.2f * s}}),
           Keys(length, {{0.0f, 0.0f}, {0.5f, -0.2f * s}, {1.0f, -0.2f * s}}));
    // The limbs reach their angle at 50%, together with the body's landing, and keep it to the
    // end.
    auto flop = [&](float v) { return Keys(length, {{0.0f, 0.0f}, {0.5f, v}, {1.0f, v}}); };
    b.Rotate(parts.armL, {}, {}, flop(-60.0f));
    b.Rotate(parts.armR, {}, {}, flop(60.0f));
    // Unequal angles keep the legs from lying in parallel.
    b.Rotate(parts.legL, flop(-30.0f));
    b.Rotate(parts.legR, flop(-20.0f));
    return clip;
}

std::shared_ptr<AnimationClip> ClipLibrary::Spawn(const ClipParts& parts, float length) {
    auto clip = AnimationClip::Create("Spawn", length, false);
    if (!parts.body.empty()) {
        float k = parts.intensity;
        // Grows from nothing, overshoots and settles: 0, 1.2, 0.95, 1 at intensity 1. Intensity
        // changes only the overshoot and the dip, so the last key is full size for any value.
        clip->AddUniformScaleCurve(
            parts.body,
            Keys(length, {{0.0f, 0.0f}, {0.6f, 1.0f + 0.2f * k}, {0.8f, 1.0f - 0.05f * k}, {1.0f, 1.0f}}));
    }
    return clip;
}

} // namespace engine
