/*
 * Keeps the lists of enabled virtual cameras and brains and drives both once per frame. Cameras
 * and brains register themselves when enabled and hold a back pointer and a list index that are
 * managed here. In the camera phase the virtual cameras update before the brains step, so a brain
 * reads states computed in the same frame. Priority stamps settle ties, and a rotating index
 * shares updates among standby cameras.
 */
#include "platform/camera/CameraSystem.h"

#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Time.h"

namespace engine {

// _index is the item's place in the list, negative when it is in none; adding a listed item does
// nothing.
template <class T> void CameraSystem::ListAdd(std::vector<T*>& list, T* item) {
    if (item->_index >= 0) return;
    item->_index = static_cast<int>(list.size());
    list.push_back(item);
}

template <class T> void CameraSystem::ListRemove(std::vector<T*>& list, T* item) {
    int index = item->_index;
    item->_index = -1;
    if (index < 0 || index >= static_cast<int>(list.size()) || list[static_cast<size_t>(index)] != item)
        return;
    // Order kept: cameras update in the order they were enabled.
    list.erase(list.begin() + index);
    // Everything behind the gap moved down one place: removing index 1 of 4 renumbers the old 2
    // and 3 to 1 and 2.
    for (size_t i = static_cast<size_t>(index); i < list.size(); ++i)
        list[i]->_index = static_cast<int>(i);
}

CameraSystem::~CameraSystem() {
    // Clears the back pointers so that a component disabled later does not call into a destroyed
    // system.
    for (VirtualCamera* c : _cameras)
        c->_system = nullptr;
    for (CameraBrain* b : _brains)
        b->_system = nullptr;
}

CameraSystem* CameraSystem::Get() {
    World* w = World::Current();
    return w ? w->GetSystem<CameraSystem>() : nullptr;
}

void CameraSystem::Register(VirtualCamera* cam) {
    cam->_system = this;
    // The serial is given once and survives disabling, which keeps a camera's noise phases the
    // same; the stamp is renewed on every enable.
    if (cam->_serial == 0) cam->_serial = _nextSerial++;
    cam->_stamp = NextStamp();
    ListAdd(_cameras, cam);
}

void CameraSystem::Unregister(VirtualCamera* cam) {
    if (cam->_system != this) return;
    ListRemove(_cameras, cam);
    cam->_system = nullptr;
}

void CameraSystem::Register(CameraBrain* brain) {
    brain->_system = this;
    ListAdd(_brains, brain);
}

void CameraSystem::Unregister(CameraBrain* brain) {
    if (brain->_system != this) return;
    ListRemove(_brains, brain);
    brain->_system = nullptr;
}

// Null when no camera is enabled. Stamps come from one rising counter, so equal priorities still
// give a single winner.
VirtualCamera* CameraSystem::HighestPriority() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* c : _cameras)
        if (!best || c->priority() > best->priority() ||
            (c->priority() == best->priority() && c->priorityStamp() > best->priorityStamp()))
            best = c;
    return best;
}

void CameraSystem::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Camera) return;
    bool unscaled = _brains.empty() || _brains.front()->ignoreTimeScale;
    float dt = unscaled ? Time::unscaledDeltaTime() : Time::deltaTime();
    VirtualCamera* next = HighestPriority(); // live from this frame on if it is not yet
    auto live = [next](const VirtualCamera* c) { return c == next || c->isLive(); };
    // One standby camera that updates in turn, after the one that had the last turn.
    VirtualCamera* turn = nullptr;
    const size_t n = _cameras.size();
    for (size_t k = 0; k < n && !turn; ++k) {
        // With 3 cameras and _turn at 0 the search tries 1, 2, then 0. The modulo also brings
        // _turn back into range after the list has shrunk.
        _turn = (_turn + 1) % n;
        VirtualCamera* c = _cameras[_turn];
        if (c->standbyUpdate == VirtualCamera::StandbyUpdate::RoundRobin && !live(c)) turn = c;
    }
    for (size_t i = 0; i < n; ++i) {
        VirtualCamera* c = _cameras[i];
        if (c == turn || live(c) || c->standbyUpdate == VirtualCamera::StandbyUpdate::Always) {
            // Waiting time is paid back in one step: a camera whose turn comes every fourth frame
            // gets the time of all four, so its damping and noise keep pace.
            c->UpdateState(dt + c->_standbyTime);
            c->_standbyTime = 0.0f;
        } else if (c->standbyUpdate == VirtualCamera::StandbyUpdate::RoundRobin) {
            c->_standbyTime += dt;
        }
    }
    // Indexed rather than iterated, because Step raises an event whose handlers may enable another
    // brain and grow the list.
    for (size_t i = 0; i < _brains.size(); ++i) {
        CameraBrain* b = _brains[i];
        b->Step(b->ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime());
    }
}

} // namespace engine
