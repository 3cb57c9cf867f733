#pragma once
// A billboard: the object faces the way the main camera looks, every frame.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Camera;
}

namespace Game {

class LookToCamera : public engine::Component {
protected:
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::Camera> _camera;
};

} // namespace Game
