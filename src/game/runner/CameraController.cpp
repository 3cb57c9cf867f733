/*
 * Chooses which virtual camera is live by moving priorities: ActivateCamera lowers the view
 * recorded in activeCameraType and raises the requested one, and the brain blends between them.
 * Run, road and spline events request the views, while the skin screen goes through a dolly camera
 * that travels between the start and skin views. Separately, the game camera's offset follows the
 * crowd size, measured from a base kept in _startOffsetY and _startOffsetZ. That base must be set
 * before crowd events count, so Start reads it before it subscribes, and SetConfig renews it when
 * remote values arrive.
 */
#include "game/runner/CameraController.h"

#include <algorithm>

#include "game/battle/FollowersController.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/runner/PlayerController.h"
#include "persistence/RemoteConfig.h"
#include "persistence/RemoteConfigValues.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/DollyTrack.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"

namespace Game {

using engine::VirtualCamera;

CameraController* CameraController::Create(engine::Transform* parent, engine::CameraBrain* brain) {
    engine::GameObject* root = engine::GameObject::Create("CameraController", parent);
    auto* rig = root->AddComponent<CameraController>();
    rig->brain = brain;
    // The views share one damping setup and sit under the rig. Only the start view gets the active
    // priority, which agrees with the first activation in Start.
    auto make = [&](const char* name, engine::Vector3 offset, int priority) {
        engine::GameObject* go = engine::GameObject::Create(name, root->transform());
        auto* cam = go->AddComponent<VirtualCamera>();
        cam->followSettings.followOffset = offset;
        cam->followSettings.damping = {0.4f, 0.4f, 0.4f};
        cam->aim.horizontalDamping = 0.3f;
        cam->aim.verticalDamping = 0.3f;
        cam->SetPriority(priority);
        return cam;
    };
    // Scene settings of each view: where it sits relative to what it follows.
    rig->startCamera = make("StartCamera", {0.0f, 3.6f, -6.0f}, rig->activeCameraPriority);
    rig->startCamera->aim.trackedObjectOffset = {0.0f, 1.2f, 2.5f};
    rig->gameCamera = make("GameCamera", {0.0f, 4.2f, -5.5f}, rig->deActiveCameraPriority);
    rig->gameCamera->aim.trackedObjectOffset = {0.0f, 0.8f, 3.0f};
    rig->placementCamera = make("PlacementCamera", {0.0f, 10.0f, -6.5f}, rig->deActiveCameraPriority);
    rig->placementCamera->aim.trackedObjectOffset = {0.0f, 0.0f, 6.0f};
    rig->mysteryGateCamera = make("MysteryGateCamera", {0.0f, 4.0f, -14.5f}, rig->deActiveCameraPriority);
    rig->mysteryGateCamera->followSettings.bindingMode = VirtualCamera::BindingMode::LockToTargetWithWorldUp;
    rig->mysteryGateCamera->aim.trackedObjectOffset = {0.0f, 2.6f, 0.0f};
    rig->playerSkinCamera = make("PlayerSkinCamera", {0.0f, 1.6f, 4.0f}, rig->deActiveCameraPriority);
    rig->playerSkinCamera->aim.trackedObjectOffset = {0.0f, 1.0f, 0.0f};
    rig->transitionCamera = make("TransitionCamera", {}, rig->deActiveCameraPriority);
    rig->transitionCamera->bodyMode = VirtualCamera::BodyMode::TrackedDolly;
    engine::GameObject* track = engine::GameObject::Create("TransitionTrack", root->transform());
    rig->transitionTrack = track->AddComponent<engine::DollyTrack>();
    // These two points repeat the offsets of the start and skin views. They hold until SetPath
    // puts the cameras' real positions in their place.
    rig->transitionTrack->SetWaypoints({{0, 3.6f, -6.0f}, {0, 1.6f, 4.0f}});
    rig->transitionCamera->dolly.track = rig->transitionTrack;
    // In distance units the path runs from 0 to PathLength(), which are the end values the skin
    // transitions animate between.
    rig->transitionCamera->dolly.positionUnits = engine::DollyTrack::PositionUnits::Distance;
    rig->arcadeIdleCamera = make("ArcadeIdleCamera", {0.0f, 11.0f, -8.0f}, rig->deActiveCameraPriority);
    rig->arcadeIdleCamera->followSettings.bindingMode = VirtualCamera::BindingMode::WorldSpace;
    return rig;
}

void CameraController::Start() {
    if (!brain) {
        engine::Camera* output = engine::Camera::main();
        brain = output ? output->GetComponent<engine::CameraBrain>() : nullptr;
    }
    if (gameCamera) {
        _startOffsetY = gameCamera->followSettings.followOffset.y;
        _startOffsetZ = gameCamera->followSettings.followOffset.z;
    }
    Subscribe();
    // Covers a configuration that finished before this object subscribed; one that finishes later
    // arrives through the event.
    if (useRemoteConfig && RemoteConfig::isInit) SetConfig();
    ActivateCamera(CameraType::StartCamera, -1.0f);
}

void CameraController::OnDestroy() {
    Unsubscribe();
    _offsetY.Kill();
    _offsetZ.Kill();
    _dolly.Kill();
    // The delayed calls of the shake and the skin views capture this and carry it as their target,
    // so they have to end with the object. The offset tweens have the camera as target instead,
    // which is why they are killed by their handles above.
    engine::Tweens::Kill(this);
}

void CameraController::Subscribe() {
    _followersToken =
        FollowersController::OnFollowerCountChanged.Subscribe([this](int n) { UpdateOffset(n); });
    if (GameManager* gm = GameManager::Instance; gm && gm->gameplayController) {
        GameplayController* gc = gm->gameplayController;
        _hub = gc;
        _startedToken = gc->OnGameplayStarted.Subscribe([this] { ActivateGameCamera(); });
        _finishedToken = gc->OnGameplayFinished.Subscribe([this](bool) { ActivateStartCamera(true); });
    }
    _lastSplineToken = PlayerController::OnEnteredLastSpline.Subscribe([this] { ActivateStartCamera(); });
    _roadToken = PlayerController::OnRoadFinished.Subscribe([this] { ActivatePlacementCamera(); });
    if (useRemoteConfig)
        _remoteToken = RemoteConfig::OnRemoteConfigFinished.Subscribe([this](bool) { SetConfig(); });
    _subscribed = true;
}

void CameraController::Unsubscribe() {
    if (!_subscribed) return;
    FollowersController::OnFollowerCountChanged.Unsubscribe(_followersToken);
    // The tokens go back only if the manager still holds the hub that issued them, since they mean
    // nothing to another hub.
    if (GameManager* gm = GameManager::Instance; gm && gm->gameplayController == _hub && _hub) {
        gm->gameplayController->OnGameplayStarted.Unsubscribe(_startedToken);
        gm->gameplayController->OnGameplayFinished.Unsubscribe(_finishedToken);
    }
    PlayerController::OnEnteredLastSpline.Unsubscribe(_lastSplineToken);
    PlayerController::OnRoadFinished.Unsubscribe(_roadToken);
    RemoteConfig::OnRemoteConfigFinished.Unsubscribe(_remoteToken);
    _subscribed = false;
}

VirtualCamera* CameraController::GetCamera(CameraType cameraType) const {
    switch (cameraType) {
    case CameraType::StartCamera:
        return startCamera;
    case CameraType::GameCamera:
        return gameCamera;
    case CameraType::PlacementCamera:
        return placementCamera;
    case CameraType::MysteryGateCamera:
        return mysteryGateCamera;
    case CameraType::PlayerSkinCamera:
        return playerSkinCamera;
    case CameraType::TransitionCamera:
        return transitionCamera;
    case CameraType::ArcadeIdle:
        return arcadeIdleCamera;
    }
    return nullptr;
}

void CameraController::DeActivateCamera(VirtualCamera* camera) {
    if (camera) camera->SetPriority(deActiveCameraPriority);
}

// Lowers the old view before raising the new one, so a request for the view already active leaves
// it raised; in the other order it would end up lowered. A negative time selects defaultBlendTime,
// while 0 is passed on as it is. If the requested camera is missing, its type is still recorded
// and no camera is raised.
void CameraController::ActivateCamera(CameraType cameraType, float blendTime) {
    DeActivateCamera(GetCamera(activeCameraType));
    activeCameraType = cameraType;
    if (brain) {
        brain->defaultBlend.time = blendTime < 0.0f ? defaultBlendTime : blendTime;
        // A cut would ignore the blend time, so it becomes an ease. The change is kept for later
        // activations too.
        if (brain->defaultBlend.style == engine::CameraBrain::BlendStyle::Cut)
            brain->defaultBlend.style = engine::CameraBrain::BlendStyle::EaseInOut;
    }
    if (VirtualCamera* cam = GetCamera(cameraType)) cam->SetPriority(activeCameraPriority);
}

void CameraController::ActivateGameCamera() {
    // A new run starts from the base offset, without the distance the last crowd had added.
    ResetOffset();
    ActivateCamera(CameraType::GameCamera, -1.0f);
}

void CameraController::ActivateMysteryGateCamera(engine::Transform* target) {
    if (mysteryGateCamera) {
        mysteryGateCamera->follow = target;
        mysteryGateCamera->lookAt = target;
    }
    ActivateCamera(CameraType::MysteryGateCamera, -1.0f);
}

// The mystery gate and arcade views are left out because they receive their targets through
// methods of their own.
void CameraController::SetCameraTargets(engine::Transform* target) {
    for (VirtualCamera* cam :
         {gameCamera, startCamera, placementCamera, playerSkinCamera, transitionCamera}) {
        if (!cam) continue;
        cam->follow = target;
        cam->lookAt = target;
        // Clears the damping state left from the former target, so the view does not drift over
        // from there.
        cam->ResetDamping();
    }
}

void CameraController::SetArcadeIdleCameraTarget(engine::Transform* target) {
    if (!arcadeIdleCamera) return;
    arcadeIdleCamera->follow = target;
    arcadeIdleCamera->lookAt = target;
}

void CameraController::DisableCamera() {
    if (engine::Camera* output = brain ? brain->outputCamera() : nullptr) output->SetEnabled(false);
}

// Unlike the overload that takes a type, this one leaves priorities alone and switches the output
// camera back on after DisableCamera.
void CameraController::ActivateCamera() {
    if (engine::Camera* output = brain ? brain->outputCamera() : nullptr) output->SetEnabled(true);
}

// Both goals are worked out from the base and the full count, not from the current offset, so
// repeated events do not add up. With a base height of 4.2, -0.1 per item and a minimum of 2, 10
// followers give 3.2, while 30 would give 1.2 and are held at 2. The distance in z has no such
// limit.
void CameraController::UpdateOffset(int count) {
    if (!isDynamicOffsetEnabled || !gameCamera) return;
    const float z = _startOffsetZ + perItemOffsetZ * static_cast<float>(count);
    const float y = std::max(_startOffsetY + perItemOffsetY * static_cast<float>(count), minOffsetY);
    VirtualCamera* cam = gameCamera;
    // Two tweens writing the same component would fight, so the earlier pair goes first. Each new
    // count also restarts the 0.2 second delay, and the camera settles about a second after the
    // last change.
    _offsetZ.Kill();
    _offsetY.Kill();
    _offsetZ = engine::Tweens::To([cam] { return cam->followSettings.followOffset.z; },
                                  [cam](float v) { cam->followSettings.followOffset.z = v; }, z, 0.8f)
                   .SetDelay(0.2f)
                   .SetTarget(cam);
    _offsetY = engine::Tweens::To([cam] { return cam->followSettings.followOffset.y; },
                                  [cam](float v) { cam->followSettings.followOffset.y = v; }, y, 0.8f)
                   .SetDelay(0.2f)
                   .SetTarget(cam);
}

void CameraController::ResetOffset() {
    if (!gameCamera) return;
    // The tweens must stop before the offsets are written, or a running one would overwrite the
    // base again on its next step.
    _offsetY.Kill();
    _offsetZ.Kill();
    gameCamera->followSettings.followOffset.y = _startOffsetY;
    gameCamera->followSettings.followOffset.z = _startOffsetZ;
}

// Takes whatever offset the camera has now as the new base. Called while an offset tween is
// running, it would store a value from halfway.
void CameraController::UpdateGameCamStartOffset() {
    if (!gameCamera) return;
    _startOffsetY = gameCamera->followSettings.followOffset.y;
    _startOffsetZ = gameCamera->followSettings.followOffset.z;
}

void CameraController::SetConfig() {
    if (gameCamera) {
        gameCamera->followSettings.followOffset.y = RemoteConfigValues::cameraBaseOffsetY;
        gameCamera->followSettings.followOffset.z = RemoteConfigValues::cameraBaseOffsetZ;
    }
    minOffsetY = RemoteConfigValues::cameraMinOffsetY;
    perItemOffsetY = RemoteConfigValues::cameraPerItemOffsetY;
    perItemOffsetZ = RemoteConfigValues::cameraPerItemOffsetZ;
    // Has to follow the offset writes above, because it copies them into the base that
    // UpdateOffset and ResetOffset work from.
    UpdateGameCamStartOffset();
}

void CameraController::Shake(VirtualCamera* camera, float intensity, float time, float vibro) {
    // One flag serves all cameras, so a shake asked for during another is dropped, even on a
    // different camera. The delayed call below is what lowers the flag; killing this object's
    // tweens early would leave it up and block later shakes.
    if (_isShaking || !camera) return;
    _isShaking = true;
    camera->noise.amplitudeGain = intensity;
    camera->noise.frequencyGain = vibro;
    engine::Tweens::DelayedCall(
        time,
        [this, camera] {
            camera->noise.amplitudeGain = 0.0f;
            _isShaking = false;
        },
        true)
        .SetTarget(this);
}

void CameraController::ShakeGameCamera(float intensity, float time, float vibro) {
    Shake(gameCamera, intensity, time, vibro);
}

void CameraController::ShakePlacementCamera(float intensity, float time, float vibro) {
    Shake(placementCamera, intensity, time, vibro);
}

// Waypoints are in the track's own space, hence the conversion from world positions. Point 0 is
// the start view and point 1 the skin view; both skin transitions rely on that direction.
void CameraController::SetPath() {
    if (!transitionTrack || !startCamera || !playerSkinCamera) return;
    engine::Transform* t = transitionTrack->transform();
    transitionTrack->SetWaypoint(0, t->InverseTransformPoint(startCamera->transform()->position()));
    transitionTrack->SetWaypoint(1, t->InverseTransformPoint(playerSkinCamera->transform()->position()));
}

void CameraController::ActivateCameraSkinCamera() {
    ActivateCamera(CameraType::TransitionCamera, -1.0f);
    if (transitionCamera && transitionTrack) {
        VirtualCamera* cam = transitionCamera;
        cam->dolly.pathPosition = 0.0f;
        _dolly.Kill();
        _dolly = engine::Tweens::To(&cam->dolly.pathPosition, transitionTrack->PathLength(), 1.0f)
                     .SetEase(engine::Ease::Linear);
    }
    // The handover comes at 0.75 seconds while the dolly runs for 1, so the camera is still moving
    // when the 0.5 second blend to the skin view begins.
    engine::Tweens::DelayedCall(0.75f, [this] {
        ActivateCamera(CameraType::PlayerSkinCamera, 0.5f);
    }).SetTarget(this);
}

// Runs the same path backwards, from its far end to 0 in 1.25 seconds, with the start view taking
// over at 0.75 seconds.
void CameraController::DeactivateSkinCamera() {
    ActivateCamera(CameraType::TransitionCamera, 0.5f);
    if (transitionCamera && transitionTrack) {
        VirtualCamera* cam = transitionCamera;
        cam->dolly.pathPosition = transitionTrack->PathLength();
        _dolly.Kill();
        _dolly = engine::Tweens::To(&cam->dolly.pathPosition, 0.0f, 1.25f);
    }
    engine::Tweens::DelayedCall(0.75f, [this] {
        // A run may begin during the wait and make the game view active; the check keeps this late
        // call from pulling the camera back to the start view.
        if (activeCameraType != CameraType::GameCamera) ActivateCamera(CameraType::StartCamera, 0.6f);
    }).SetTarget(this);
}

} // namespace Game
