#pragma once
// One evaluated point of a spline, in world space. forward, up and right are
// an orthonormal frame (right = Cross(up, forward)) and rotation turns the
// world axes onto it.
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"

namespace engine {

struct SplineSample {
    Vector3 position;
    Vector3 forward = Vector3::forward();
    Vector3 up = Vector3::up();
    Vector3 right = Vector3::right();
    Quaternion rotation;
    // Fraction of the spline's length at this point, 0..1.
    double percent = 0.0;
    float size = 1.0f;
    Color color = Color::white();
};

} // namespace engine
