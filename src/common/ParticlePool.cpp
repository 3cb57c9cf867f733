/*
 * Keeps particle effects ready, places and plays one per request, and takes it back after a fixed
 * delay. Both play methods fetch an effect, set its transform, start it and schedule its return
 * through ReturnLater. The template's local pose is captured from the first copy, because
 * SendToPool can wipe an effect's own pose and later plays need the original.
 */
#include "common/ParticlePool.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tweens.h"

namespace Game {

using engine::ParticleSystem;
using engine::Vector3;

namespace {

// Brings an angle into 0 to 360, with 360 excluded: -90 becomes 270, and 359.9997 becomes 0, so
// rounding noise just below a full turn does not read as nearly 360.
float Normalize360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    return d >= 359.9995f ? 0.0f : d;
}

} // namespace

void ParticlePool::Awake() {
    _pool.Reserve(poolSize);
    for (int i = 0; i < poolSize; ++i) {
        ParticleSystem* ps = CreateCopy();
        if (!ps) break;
        // Clears live particles too, so a template that plays on creation leaves nothing on screen
        // while idle.
        ps->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
        _pool.Push(ps);
    }
}

ParticleSystem* ParticlePool::CreateCopy() {
    engine::GameObject* go = engine::Instantiate(poolObject, Parent());
    if (!go) return nullptr;
    ParticleSystem* ps = go->GetComponent<ParticleSystem>();
    if (!ps) {
        engine::Log::Error(
            engine::Log::Str("Particle pool template \"", go->name(), "\" has no ParticleSystem"));
        return nullptr;
    }
    if (!_captured) {
        engine::Transform* t = go->transform();
        _scale = t->localScale();
        _localPos = t->localPosition();
        Vector3 e = t->localEulerAngles();
        _localRotation = {Normalize360(e.x), Normalize360(e.y), Normalize360(e.z)};
        _captured = true;
    }
    return ps;
}

ParticleSystem* ParticlePool::GetObjectFromPool() {
    if (ParticleSystem* ps = _pool.Pop()) {
        ps->transform()->SetLocalScale(_scale);
        ps->Play();
        return ps;
    }
    return CreateCopy();
}

void ParticlePool::ReturnLater(ParticleSystem* ps) {
    engine::Ref<ParticlePool> self(this);
    // Either one may be destroyed during the delay; the call then does nothing.
    engine::Ref<ParticleSystem> instance(ps);
    engine::Tweens::DelayedCall(kReturnDelay, [self, instance] {
        if (self && instance) self->SendToPool(instance.Get(), true);
    });
}

ParticleSystem* ParticlePool::PlayParticle(Vector3 position, engine::Quaternion rotation,
                                           float scaleMultiplier, engine::Transform* parent) {
    ParticleSystem* ps = GetObjectFromPool();
    if (!ps) return nullptr;
    engine::Transform* t = ps->transform();
    t->SetPosition(position + t->localPosition());
    t->SetRotation(rotation);
    // The scale is the template's at this point, reset or freshly built, so the multiplier does
    // not pile up over reuses.
    t->SetLocalScale(t->localScale() * scaleMultiplier);
    t->SetParent(parent ? parent : Parent(), true);
    ps->Play();
    ReturnLater(ps);
    return ps;
}

ParticleSystem* ParticlePool::Play(engine::Transform* parent, float scale, bool resetParent) {
    ParticleSystem* ps = GetObjectFromPool();
    if (!ps) return nullptr;
    engine::Transform* t = ps->transform();
    t->SetParent(parent ? parent : Parent(), false);
    // Written from the captured pose, since a returned effect has had its position and rotation
    // zeroed.
    t->SetLocalPosition(_localPos);
    t->SetLocalRotation(engine::Quaternion::Euler(_localRotation));
    t->SetLocalScale(_scale * scale);
    ps->Play();
    if (resetParent) t->SetParent(Parent(), true);
    ReturnLater(ps);
    return ps;
}

void ParticlePool::SendToPool(ParticleSystem* obj, bool resetTransform) {
    if (!obj) return;
    obj->Stop();
    _pool.Push(obj);
    engine::Transform* t = obj->transform();
    t->SetParent(Parent());
    if (resetTransform) {
        t->SetLocalScale(_scale);
        t->SetLocalPosition(Vector3::zero());
        t->SetLocalRotation(engine::Quaternion::identity());
    }
}

} // namespace Game
