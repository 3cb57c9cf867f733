#pragma once
// The camera rig: one virtual camera per view of the game, switched by
// priority (exactly one holds the active priority; the brain blends to it).
// It follows the runner's camera tracker, pulls the game camera back and up
// as the crowd grows, shakes cameras on real time, flies the transition
// camera along its dolly track into and out of the skin view, and can switch
// the output camera off (the chest view).
#include <array>

#include "game/flow/FlowLinks.h"
#include "platform/core/Event.h"
#include "platform/core/World.h"
#include "platform/tween/Tween.h"

namespace engine {
class CameraBrain;
class DollyTrack;
class VirtualCamera;
} // namespace engine

namespace Game {

class CameraController : public engine::Component, public CameraFlow {
public:
    enum class CameraType {
        StartCamera = 0,
        GameCamera = 1,
        PlacementCamera = 2,
        MysteryGateCamera = 3,
        PlayerSkinCamera = 4,
        TransitionCamera = 5,
        ArcadeIdle = 6,
    };
    static constexpr int kCameraCount = 7;

    engine::VirtualCamera* startCamera = nullptr;
    engine::VirtualCamera* gameCamera = nullptr;
    engine::VirtualCamera* placementCamera = nullptr;
    engine::VirtualCamera* mysteryGateCamera = nullptr;
    engine::VirtualCamera* playerSkinCamera = nullptr;
    engine::VirtualCamera* transitionCamera = nullptr;
    engine::VirtualCamera* arcadeIdleCamera = nullptr;
    engine::CameraBrain* brain = nullptr;
    engine::DollyTrack* transitionTrack = nullptr;
    float defaultBlendTime = 1.0f;
    CameraType activeCameraType = CameraType::StartCamera;
    bool useRemoteConfig = true;
    bool isDynamicOffsetEnabled = true;
    float minOffsetY = 3.4f;
    float perItemOffsetY = -1.0f;
    float perItemOffsetZ = -0.9f;
    int activeCameraPriority = 10;
    int deActiveCameraPriority = 9;

    // Builds the rig's seven cameras (with their scene settings) under parent.
    static CameraController* Create(engine::Transform* parent, engine::CameraBrain* brain);

    // blendTime -1: defaultBlendTime.
    void ActivateCamera(CameraType cameraType, float blendTime = -1.0f);
    void ActivateStartCamera() override { ActivateCamera(CameraType::StartCamera, -1.0f); }
    // An immediate cut to the start camera (the level's end); the flag is ignored.
    void ActivateStartCamera(bool) { ActivateCamera(CameraType::StartCamera, 0.0f); }
    void ActivateGameCamera();
    void ActivatePlacementCamera() { ActivateCamera(CameraType::PlacementCamera, -1.0f); }
    void ActivateMysteryGateCamera(engine::Transform* target);
    void SetCameraTargets(engine::Transform* target);
    void SetArcadeIdleCameraTarget(engine::Transform* target);
    // The output camera itself off / on.
    void DisableCamera() override;
    void ActivateCamera();
    void UpdateOffset(int count);
    void ShakeGameCamera(float intensity, float time, float vibro);
    void ShakePlacementCamera(float intensity, float time, float vibro);
    void ActivateCameraSkinCamera();
    void DeactivateSkinCamera();
    void SetPath();
    engine::VirtualCamera* GetCamera(CameraType cameraType) const;
    void DeActivateCamera(engine::VirtualCamera* camera);
    void ResetOffset();
    void UpdateGameCamStartOffset();
    void SetConfig();

    bool isShaking() const { return _isShaking; }
    float startOffsetY() const { return _startOffsetY; }
    float startOffsetZ() const { return _startOffsetZ; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Shake(engine::VirtualCamera* camera, float intensity, float time, float vibro);
    void Subscribe();
    void Unsubscribe();

    float _startOffsetY = 0.0f, _startOffsetZ = 0.0f;
    bool _isShaking = false;
    bool _subscribed = false;
    engine::Tween _offsetY, _offsetZ, _dolly;
    engine::EventToken _followersToken, _startedToken, _finishedToken, _lastSplineToken, _roadToken,
        _remoteToken;
    engine::Component* _hub = nullptr;
};

} // namespace Game
