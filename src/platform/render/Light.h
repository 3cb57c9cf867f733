#pragma once
// A light of the render world. Directional lights shine along the transform's
// forward; point and spot lights sit at its position.
#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace engine {

class RenderWorld;

class Light : public Component {
public:
    enum class Type { Directional, Point, Spot };
    enum class Shadows { None, Hard, Soft };

    Light() = default;
    explicit Light(Type t) : type(t) {}

    Type type = Type::Directional;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;     // point and spot
    float spotAngle = 30.0f; // spot, full cone angle in degrees
    Shadows shadows = Shadows::None;
    float shadowStrength = 1.0f;
    int cullingMask = -1; // layers lit

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderWorld;
    RenderWorld* _world = nullptr;
    int _index = -1;
};

} // namespace engine
