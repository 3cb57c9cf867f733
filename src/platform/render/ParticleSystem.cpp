/*
 * Emits, ages, moves and bounds particles on the CPU. Playback calls set flags and counters, on
 * child systems too if asked, and Simulate acts on them: it first ages and moves the live
 * particles, then emits new ones, then applies the lifetime curves. Live particles fill the first
 * _count slots of _particles, in no lasting order. Bounds are only marked out of date by these
 * steps and are worked out when asked for.
 */
#include "platform/render/ParticleSystem.h"

#include <climits>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderWorld.h"

namespace engine {

namespace {

// Goes depth first through everything below t, passing through children that have no system. f
// must not add or remove children or components, as both lists are being iterated.
template <class F> void VisitChildSystems(Transform* t, F& f) {
    for (Transform* child : t->children()) {
        for (const auto& c : child->gameObject()->components())
            if (auto* ps = dynamic_cast<ParticleSystem*>(c.get())) f(*ps);
        VisitChildSystems(child, f);
    }
}

float MaxAbs(Vector3 v) {
    return Mathf::Max(Mathf::Abs(v.x), Mathf::Max(Mathf::Abs(v.y), Mathf::Abs(v.z)));
}

} // namespace

template <class F> void ParticleSystem::ForEachSystem(bool withChildren, F&& f) {
    f(*this);
    if (withChildren) VisitChildSystems(transform(), f);
}

// --- playback --------------------------------------------------------------------

void ParticleSystem::Play(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& s) {
        s.Wake();
        // Resuming keeps the clock, the random state and the particles, so the effect continues
        // where it paused.
        if (s._paused) {
            s._paused = false;
            s._playing = true;
            return;
        }
        // A system that is still emitting is left alone. One that has finished emitting restarts
        // below, and particles still alive from the earlier run stay.
        if (s._emitting) return;
        s.EnsureCapacity();
        s._rng = s.useAutoRandomSeed ? Random::NextUInt() : s.randomSeed;
        // Xorshift turns zero into zero, so a zero state would make every later draw 0.
        if (s._rng == 0) s._rng = 0x6D2B79F5u;
        s._time = 0.0f;
        s._emitAccumulator = 0.0f;
        s._emitting = true;
        s._playing = true;
    });
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    ForEachSystem(withChildren, [behavior](ParticleSystem& s) {
        s._emitting = false;
        s._playing = false;
        s._paused = false;
        s._time = 0.0f;
        if (behavior == StopBehavior::StopEmittingAndClear) s._count = 0;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& s) {
        // A stopped system never becomes paused, so a later Play restarts it instead of resuming.
        if (!s._playing) return;
        s._playing = false;
        s._paused = true;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& s) { s._count = 0; });
}

float ParticleSystem::time() const {
    // With a delay of 1, a duration of 5 and _time at 8, 7 seconds have passed: a looping system
    // answers 2, a non-looping one 5.
    float t = Mathf::Max(0.0f, _time - main.startDelay);
    float d = Mathf::Max(main.duration, 1e-3f);
    return main.loop ? Mathf::Repeat(t, d) : Mathf::Min(t, d);
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    if (main.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    Stop(false, StopBehavior::StopEmittingAndClear);
    Renderer::OnDisable();
}

// --- emission --------------------------------------------------------------------

void ParticleSystem::EnsureCapacity() {
    size_t want = static_cast<size_t>(Mathf::Max(0, main.maxParticles));
    if (_particles.size() == want) return;
    _particles.resize(want);
    // Lowering maxParticles from 1000 to 100 with 250 alive keeps the first 100; _count must never
    // pass the array's size.
    if (_count > static_cast<int>(want)) _count = static_cast<int>(want);
}

float ParticleSystem::NextFloat() {
    // xorshift32: the system's own stream, so effects never consume the game's randoms.
    _rng ^= _rng << 13;
    _rng ^= _rng >> 17;
    _rng ^= _rng << 5;
    // The top 24 bits fit a float exactly, so the result stays in [0, 1) and cannot round up to 1.
    return static_cast<float>(_rng >> 8) * (1.0f / 16777216.0f);
}

// Splits the transform's scale between the matrix, the shape and the particle size. With a uniform
// parent scale of 2 and a local scale of 3, the size factor is 6 for Hierarchy, 3 for Local and 1
// for Shape, where the shape itself is scaled by 6.
void ParticleSystem::ScaleFactors(Matrix4x4& simToWorld, Vector3& shapeScale, float& sizeScale) const {
    const Transform* t = transform();
    switch (main.scalingMode) {
    case ScalingMode::Hierarchy:
        simToWorld = t->localToWorldMatrix();
        shapeScale = Vector3::one();
        sizeScale = MaxAbs(t->lossyScale());
        break;
    case ScalingMode::Local:
        simToWorld = Matrix4x4::TRS(t->position(), t->rotation(), t->localScale());
        shapeScale = Vector3::one();
        sizeScale = MaxAbs(t->localScale());
        break;
    case ScalingMode::Shape:
        simToWorld = Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one());
        shapeScale = t->lossyScale();
        sizeScale = 1.0f;
        break;
    }
}

Matrix4x4 ParticleSystem::particleToWorldMatrix() const {
    if (main.simulationSpace == SimulationSpace::World) return Matrix4x4::identity();
    Matrix4x4 m;
    Vector3 shapeScale;
    float sizeScale;
    ScaleFactors(m, shapeScale, sizeScale);
    return m;
}

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    EmitParticles(count);
    UpdateBounds();
    // Even a stopped system has to be stepped now, or the new particles would not age.
    Wake();
}

void ParticleSystem::EmitParticles(int count) {
    if (count <= 0) return;
    EnsureCapacity();
    Matrix4x4 simToWorld;
    Vector3 shapeScale;
    float sizeScale;
    ScaleFactors(simToWorld, shapeScale, sizeScale);
    bool world = main.simulationSpace == SimulationSpace::World;
    // World particles take the emitter's transform once, at birth. Local ones are stored
    // untransformed, and particleToWorldMatrix applies it later.
    Matrix4x4 emitter = world ? simToWorld : Matrix4x4::identity();
    Quaternion shapeRotation = Quaternion::Euler(shape.rotation);
    // Particles that do not fit are dropped: with 990 of 1000 alive, a count of 30 adds 10.
    for (int i = 0; i < count && _count < static_cast<int>(_particles.size()); ++i)
        EmitOne(emitter, shapeRotation, shapeScale, 1.0f, sizeScale);
}

// Needs a free slot, which EmitParticles checks before each call. The order of the random draws
// matters: changing it changes what a fixed seed produces.
void ParticleSystem::EmitOne(const Matrix4x4& emitter, Quaternion shapeRotation, Vector3 shapeScale,
                             float speedScale, float sizeScale) {
    Vector3 p, d = Vector3::forward();
    if (shape.enabled) {
        float thickness = Mathf::Clamp01(shape.radiusThickness);
        switch (shape.shapeType) {
        case ShapeType::Sphere:
        case ShapeType::Hemisphere: {
            // Uniform direction: z uniform in [-1, 1] and a uniform angle around it.
            float z = NextFloat() * 2.0f - 1.0f;
            float a = NextFloat() * 2.0f * Mathf::PI;
            float r = std::sqrt(Mathf::Max(0.0f, 1.0f - z * z));
            d = {r * std::cos(a), r * std::sin(a), z};
            if (shape.shapeType == ShapeType::Hemisphere) d.z = Mathf::Abs(d.z);
            // The cube root spreads points evenly through the volume instead of crowding the
            // centre: at thickness 1 a draw of 0.125 lands at half the radius. Thickness 0 gives
            // 1, the surface.
            float depth = Mathf::LerpUnclamped(1.0f, std::cbrt(NextFloat()), thickness);
            p = d * (shape.radius * depth);
            break;
        }
        case ShapeType::Cone: {
            float a = NextFloat() * 2.0f * Mathf::PI;
            // A disc's area grows with the square of the radius, hence a square root: a draw of
            // 0.25 lands halfway out.
            float r = Mathf::LerpUnclamped(1.0f, std::sqrt(NextFloat()), thickness);
            Vector3 disc{r * std::cos(a), r * std::sin(a), 0.0f};
            p = disc * shape.radius;
            // The tilt grows from none at the axis to the full angle at the rim. The clamp stays
            // short of 90 degrees, where the tangent blows up.
            float spread = std::tan(Mathf::Clamp(shape.angle, 0.0f, 89.9f) * Mathf::Deg2Rad);
            d = Vector3(disc.x * spread, disc.y * spread, 1.0f).normalized();
            break;
        }
        case ShapeType::Box:
            p = {(NextFloat() - 0.5f) * shape.boxSize.x, (NextFloat() - 0.5f) * shape.boxSize.y,
                 (NextFloat() - 0.5f) * shape.boxSize.z};
            d = Vector3::forward();
            break;
        case ShapeType::Circle: {
            float a = NextFloat() * 2.0f * Mathf::PI;
            float r = Mathf::LerpUnclamped(1.0f, std::sqrt(NextFloat()), thickness);
            d = {std::cos(a), std::sin(a), 0.0f};
            p = d * (shape.radius * r);
            break;
        }
        }
        // The offset is added after the rotation and scaled with the shape. The direction is only
        // rotated, so the shape's scale does not change speed.
        p = Vector3::Scale(shapeRotation * p + shape.position, shapeScale);
        d = shapeRotation * d;
    }
    Particle& q = _particles[static_cast<size_t>(_count++)];
    float speed = Pick(main.startSpeed) * speedScale;
    q.position = emitter.MultiplyPoint3x4(p);
    q.velocity = emitter.MultiplyVector(d * speed);
    // The floor keeps Simulate's division by startLifetime away from zero.
    q.startLifetime = Mathf::Max(1e-4f, Pick(main.startLifetime));
    q.remainingLifetime = q.startLifetime;
    q.startSize = Pick(main.startSize) * sizeScale;
    q.size = q.startSize;
    q.rotation = Pick(main.startRotation);
    const ColorRange& c = main.startColor;
    // One draw serves all channels, so the colour lies on the line between the two ends. Equal
    // ends use no draw.
    q.startColor = c.min == c.max ? c.min : Color::LerpUnclamped(c.min, c.max, NextFloat());
    q.color = q.startColor;
}

// Totals the burst particles due from `from` up to but not including `to`, in seconds since the
// delay ended. The half-open span makes a burst on the border of two steps fire once.
int ParticleSystem::EmitBursts(float from, float to) {
    if (emission.bursts.empty() || to <= from) return 0;
    float d = Mathf::Max(main.duration, 1e-3f);
    auto burstsIn = [&](float ls, float le) {
        int total = 0;
        for (const Burst& b : emission.bursts) {
            // Zero or negative cycles repeat until the loop ends.
            int cycles = b.cycles > 0 ? b.cycles : INT_MAX;
            float iv = Mathf::Max(b.repeatInterval, 1e-3f);
            // Jumps close to the first cycle due, less one in case the division rounds up. With
            // time 0, interval 0.5 and ls 2.2 it starts at cycle 3; cycles 3 and 4 fall before ls
            // and are skipped, and 5, at 2.5, is the first candidate.
            int c0 = ls > b.time ? Mathf::Max(0, static_cast<int>((ls - b.time) / iv) - 1) : 0;
            for (int c = c0; c < cycles; ++c) {
                float ft = b.time + static_cast<float>(c) * iv;
                if (ft >= le || ft >= d) break;
                if (ft < ls) continue;
                if (b.probability >= 1.0f || NextFloat() < b.probability) total += b.count;
            }
        }
        return total;
    };
    if (!main.loop) return burstsIn(from, Mathf::Min(to, d));
    int k0 = static_cast<int>(std::floor(from / d));
    int k1 = static_cast<int>(std::floor(to / d));
    // Caps the work at 65 loops when one step spans very many short ones.
    if (k1 - k0 > 64) k0 = k1 - 64;
    int total = 0;
    for (int k = k0; k <= k1; ++k) {
        float base = static_cast<float>(k) * d;
        // With a duration of 5, a step from 4.8 to 5.3 checks 4.8 to 5 in loop 0 and 0 to 0.3 in
        // loop 1.
        float ls = k == k0 ? from - base : 0.0f;
        float le = k == k1 ? to - base : d;
        if (le > ls) total += burstsIn(ls, le);
    }
    return total;
}

// --- simulation ------------------------------------------------------------------

void ParticleSystem::Simulate(float dt) {
    if (_count == 0 && !_emitting) { // nothing alive and nothing to come: no work
        _playing = false;
        return;
    }
    // A zero step moves and emits nothing, but colours and sizes are still refreshed below.
    if (_paused || dt < 0.0f) dt = 0.0f;
    if (_count > 0 && dt > 0.0f) {
        bool gravity = main.gravityModifier != 0.0f;
        Vector3 g;
        if (gravity) {
            Vector3 gw{0.0f, -kGravity * main.gravityModifier, 0.0f};
            // Local particles need gravity turned into their own space, so that it still pulls
            // down in the world when the object is rotated.
            g = main.simulationSpace == SimulationSpace::World
                    ? gw
                    : particleToWorldMatrix().inverse().MultiplyVector(gw);
        }
        for (int i = 0; i < _count;) {
            Particle& p = _particles[static_cast<size_t>(i)];
            p.remainingLifetime -= dt;
            if (p.remainingLifetime <= 0.0f) {
                // The last live particle fills the gap, and i stays put so that the moved one is
                // stepped too.
                p = _particles[static_cast<size_t>(--_count)];
                continue;
            }
            if (gravity) p.velocity += g * dt;
            p.position += p.velocity * dt;
            ++i;
        }
    }
    // Emission follows movement, so new particles are not aged or moved until the next step.
    if (_emitting && dt > 0.0f) {
        float before = _time - main.startDelay;
        _time += dt;
        float now = _time - main.startDelay;
        if (now > 0.0f) {
            // Only time after the delay counts: with a delay of 1, a step from 0.9 to 1.1 emits
            // for 0.1 seconds.
            float from = Mathf::Max(before, 0.0f);
            float to = main.loop ? now : Mathf::Min(now, main.duration);
            if (emission.enabled) {
                int n = 0;
                if (to > from && emission.rateOverTime > 0.0f) {
                    // Carries the fraction between steps: at 10 per second and 0.016 second steps,
                    // the seventh reaches 1.12, emits one particle and keeps 0.12.
                    _emitAccumulator += emission.rateOverTime * (to - from);
                    n = static_cast<int>(_emitAccumulator);
                    _emitAccumulator -= static_cast<float>(n);
                }
                n += EmitBursts(from, to);
                EmitParticles(n);
            }
            // Checked after emitting, so the last slice before the end still gets its particles.
            if (!main.loop && now >= main.duration) _emitting = false;
        }
    }
    if (!_emitting && _count == 0) _playing = false;
    if (_count > 0 && (colorOverLifetime.enabled || sizeOverLifetime.enabled)) {
        for (int i = 0; i < _count; ++i) {
            Particle& p = _particles[static_cast<size_t>(i)];
            // Age runs from 0 at birth towards 1. Both curves multiply the start values, not the
            // current ones, so nothing builds up from step to step.
            float t = 1.0f - p.remainingLifetime / p.startLifetime;
            p.color =
                colorOverLifetime.enabled ? p.startColor * colorOverLifetime.color.Evaluate(t) : p.startColor;
            p.size = sizeOverLifetime.enabled ? p.startSize * sizeOverLifetime.size.Evaluate(t) : p.startSize;
        }
    }
    UpdateBounds();
}

void ParticleSystem::ComputeBounds() const {
    _boundsDirty = false;
    if (_count == 0) return; // bounds() and localBounds() answer for an empty system
    Matrix4x4 m = particleToWorldMatrix();
    // Starting from a real particle keeps the origin out of the box.
    Vector3 smin = _particles[0].position, smax = smin;
    Vector3 first = m.MultiplyPoint3x4(smin);
    Vector3 wmin = first, wmax = first;
    float maxSize = 0.0f;
    for (int i = 0; i < _count; ++i) {
        const Particle& p = _particles[static_cast<size_t>(i)];
        smin = Vector3::Min(smin, p.position);
        smax = Vector3::Max(smax, p.position);
        // The world box is gathered from the transformed points, which fits tighter under rotation
        // than transforming the finished simulation box.
        Vector3 w = m.MultiplyPoint3x4(p.position);
        wmin = Vector3::Min(wmin, w);
        wmax = Vector3::Max(wmax, w);
        maxSize = Mathf::Max(maxSize, Mathf::Abs(p.size));
    }
    // Half the largest size goes on each side: a largest size of 2 pads by 1.
    Vector3 pad = Vector3::one() * (maxSize * 0.5f);
    _simBounds = Bounds::FromMinMax(smin - pad, smax + pad);
    _worldBounds = Bounds::FromMinMax(wmin - pad, wmax + pad);
}

Bounds ParticleSystem::localBounds() const {
    // The count is tested before the dirty flag because Stop and Clear empty the system without
    // setting it.
    if (_count == 0) return Bounds();
    if (_boundsDirty) ComputeBounds();
    return _simBounds;
}

Bounds ParticleSystem::bounds() const {
    if (_count == 0) return Bounds(transform()->position(), Vector3::zero());
    if (_boundsDirty) ComputeBounds();
    return _worldBounds;
}

void ParticleSystem::Wake() {
    if (RenderWorld* rw = renderWorld()) rw->Wake(this);
}

} // namespace engine
