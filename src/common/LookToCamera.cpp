#include "common/LookToCamera.h"

#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace Game {

void LookToCamera::Start() {
    _camera = engine::Ref<engine::Camera>(engine::Camera::main());
}

void LookToCamera::Update() {
    engine::Camera* cam = _camera.Get();
    if (!cam) {
        // The main camera may change with the scene; pick up the new one.
        cam = engine::Camera::main();
        _camera = engine::Ref<engine::Camera>(cam);
        if (!cam) return;
    }
    transform()->SetForward(cam->transform()->forward());
}

} // namespace Game
