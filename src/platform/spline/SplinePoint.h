#pragma once
// A control point of a spline: position, optional normal, size and colour.
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace engine {

// Positions and normals are in the spline's local space. A zero normal means "no
// normal": the frame's up then comes from the world's up axis.
struct SplinePoint {
    Vector3 position;
    Vector3 normal;
    float size = 1.0f;
    Color color = Color::white();

    SplinePoint() = default;
    SplinePoint(Vector3 p) : position(p) {} // implicit: a bare position is a point
    SplinePoint(Vector3 p, Vector3 n, float s = 1.0f, Color c = Color::white())
        : position(p), normal(n), size(s), color(c) {}
};

} // namespace engine
