#pragma once
// A particle emitter and its particles, drawn later as camera-facing quads.
//
// Simulation: the render world steps every enabled system that is alive (or
// was just played) once per frame in the Render phase, just before culling, by Time::deltaTime() (or the
// unscaled delta with main.useUnscaledTime) times main.simulationSpeed, so a time scale of 0 freezes effects.
// Particles live in an array of main.maxParticles allocated when the system is first played (and again only
// if maxParticles changes), so emitting never allocates. Random values come from the system's own generator,
// seeded from engine::Random on each Play (or from randomSeed when
// useAutoRandomSeed is false): the same seed and inputs give the same particles.
//
// Playback: Play starts (or restarts) emission; emission runs for main.duration
// seconds after main.startDelay and repeats when main.loop; a non-looping system
// stops playing when its last particle dies. Stop ends emission at once (the
// particles live out their lifetimes unless StopEmittingAndClear); Play and
// Stop act on child systems too unless withChildren is false. Enabling the
// object plays a system with main.playOnAwake; disabling it stops and clears.
//
// Space and scale: in Local simulation space particles are stored relative to
// the transform and follow it; in World space they stay where they were
// emitted. main.scalingMode says which scale shapes, speeds and sizes follow:
// the whole hierarchy's, the object's local scale, or only the shape's.
#include <cstdint>
#include <vector>

#include "platform/math/AnimationCurve.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/Gradient.h"
#include "platform/render/Renderer.h"

namespace engine {

class ParticleSystem : public Renderer {
public:
    enum class SimulationSpace { Local, World };
    enum class ScalingMode { Hierarchy, Local, Shape };
    enum class ShapeType { Sphere, Hemisphere, Cone, Box, Circle };
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };

    // A constant or a uniform random pick between two values.
    struct Range {
        float min = 0.0f, max = 0.0f;
        Range() = default;
        Range(float v) : min(v), max(v) {}
        Range(float a, float b) : min(a), max(b) {}
    };
    struct ColorRange {
        Color min = Color::white(), max = Color::white();
        ColorRange() = default;
        ColorRange(Color c) : min(c), max(c) {}
        ColorRange(Color a, Color b) : min(a), max(b) {}
    };

    struct MainModule {
        float duration = 5.0f;
        bool loop = true;
        float startDelay = 0.0f;
        Range startLifetime{5.0f};
        Range startSpeed{5.0f};
        Range startSize{1.0f};
        Range startRotation{0.0f}; // degrees about the view axis
        ColorRange startColor;
        float gravityModifier = 0.0f; // times 9.81 m/s² downwards
        SimulationSpace simulationSpace = SimulationSpace::Local;
        ScalingMode scalingMode = ScalingMode::Local;
        float simulationSpeed = 1.0f;
        bool useUnscaledTime = false;
        bool playOnAwake = true;
        int maxParticles = 1000;
    };
    struct Burst {
        float time = 0.0f; // seconds into each loop
        int count = 30;
        int cycles = 1;
        float repeatInterval = 0.01f;
        float probability = 1.0f;
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.0f; // particles per second
        std::vector<Burst> bursts;
    };
    // Shapes emit along +Z of the shape (cone, hemisphere, box) or outwards (sphere, circle in XY).
    struct ShapeModule {
        bool enabled = true;
        ShapeType shapeType = ShapeType::Cone;
        float radius = 1.0f;
        float radiusThickness = 1.0f; // 1 emits from the whole volume, 0 from the surface
        float angle = 25.0f;          // cone half-angle, degrees
        Vector3 boxSize{1.0f, 1.0f, 1.0f};
        Vector3 position;
        Vector3 rotation; // Euler degrees
    };
    struct ColorOverLifetimeModule {
        bool enabled = false;
        Gradient color; // multiplies the start colour over the particle's normalised age
    };
    struct SizeOverLifetimeModule {
        bool enabled = false;
        AnimationCurve size; // multiplies the start size over the normalised age
    };

    struct Particle {
        Vector3 position; // simulation space (see particleToWorldMatrix)
        Vector3 velocity;
        Color startColor;
        Color color;
        float startSize = 1.0f; // world units
        float size = 1.0f;
        float rotation = 0.0f;
        float startLifetime = 1.0f;
        float remainingLifetime = 1.0f;
    };

    static constexpr float kGravity = 9.81f;

    ParticleSystem() : Renderer(Kind::Particles) {}

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    ColorOverLifetimeModule colorOverLifetime;
    SizeOverLifetimeModule sizeOverLifetime;
    bool useAutoRandomSeed = true;
    uint32_t randomSeed = 0;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    // Removes every particle (playback state unchanged).
    void Clear(bool withChildren = true);
    // Emits count particles at once, playing or not.
    void Emit(int count);
    // Advances this system by dt seconds of its own time (the render world calls it).
    void Simulate(float dt);

    bool isPlaying() const { return _playing; }
    bool isPaused() const { return _paused; }
    bool isStopped() const { return !_playing && !_paused; }
    bool isEmitting() const { return _emitting; }
    // Emitting or with particles left.
    bool IsAlive() const { return _emitting || _count > 0; }
    int particleCount() const { return _count; }
    // Seconds since emission started, within the current loop.
    float time() const;

    const Particle* particles() const { return _particles.data(); }
    // Maps particle positions to world space (identity in World simulation space).
    Matrix4x4 particleToWorldMatrix() const;

    const char* defaultShader() const override { return "Particle"; }
    // Bounds of the live particles (in simulation space / world space), grown by their sizes;
    // an empty box at the transform when there are none.
    Bounds localBounds() const override;
    Bounds bounds() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderWorld;
    template <class F> void ForEachSystem(bool withChildren, F&& f);
    void EnsureCapacity();
    void EmitParticles(int count);
    void EmitOne(const Matrix4x4& emitter, Quaternion emitterRotation, Vector3 shapeScale, float speedScale,
                 float sizeScale);
    int EmitBursts(float from, float to);
    float NextFloat();
    float Pick(Range r) { return r.min == r.max ? r.min : Mathf::LerpUnclamped(r.min, r.max, NextFloat()); }
    void ScaleFactors(Matrix4x4& simToWorld, Vector3& shapeScale, float& sizeScale) const;
    // The particles moved: bounds are worked out again when next asked for.
    void UpdateBounds() { _boundsDirty = true; }
    void ComputeBounds() const;
    // Joins the render world's list of systems to step.
    void Wake();

    std::vector<Particle> _particles;
    int _count = 0;
    float _time = 0.0f; // since Play, including the start delay
    float _emitAccumulator = 0.0f;
    bool _playing = false;
    bool _paused = false;
    bool _emitting = false;
    uint32_t _rng = 1;
    mutable Bounds _simBounds;
    mutable Bounds _worldBounds;
    mutable bool _boundsDirty = false;
    int _simIndex = -1;
    int _awakeIndex = -1; // in the render world's list of systems to step
};

} // namespace engine
