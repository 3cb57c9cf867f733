#pragma once
// Steps the virtual cameras and the camera brains in FramePhase::Camera: first
// the enabled virtual cameras are updated (live ones every frame, standby ones
// as their standbyUpdate says), then every brain picks and blends.
// Virtual cameras update on the first enabled brain's time base (unscaled when
// there is no brain).
#include <cstdint>
#include <vector>

#include "platform/core/World.h"

namespace engine {

class CameraBrain;
class VirtualCamera;

class CameraSystem final : public WorldSystem {
public:
    ~CameraSystem() override;
    static CameraSystem* Get();
    void OnPhase(FramePhase phase) override;

    const std::vector<VirtualCamera*>& virtualCameras() const { return _cameras; }
    const std::vector<CameraBrain*>& brains() const { return _brains; }
    // Highest priority among enabled virtual cameras; ties go to the latest stamp.
    VirtualCamera* HighestPriority() const;

    void Register(VirtualCamera* cam);
    void Unregister(VirtualCamera* cam);
    void Register(CameraBrain* brain);
    void Unregister(CameraBrain* brain);
    uint64_t NextStamp() { return ++_stamp; }

private:
    template <class T> static void ListAdd(std::vector<T*>& list, T* item);
    template <class T> static void ListRemove(std::vector<T*>& list, T* item);

    std::vector<VirtualCamera*> _cameras;
    std::vector<CameraBrain*> _brains;
    uint64_t _stamp = 0;
    uint64_t _nextSerial = 1;
    size_t _turn = 0; // where the round of standby updates stands
};

} // namespace engine
