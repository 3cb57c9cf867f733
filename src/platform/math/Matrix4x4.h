#pragma once
#include "platform/math/Quaternion.h"

namespace engine {

// Column-major 4x4 matrix (m[col * 4 + row]), the layout GL uniforms take.
struct Matrix4x4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4x4 identity() { return {}; }
    static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
    static Matrix4x4 Translate(Vector3 t) { return TRS(t, Quaternion::identity(), Vector3::one()); }
    static Matrix4x4 Scale(Vector3 s) { return TRS(Vector3::zero(), Quaternion::identity(), s); }
    static Matrix4x4 Rotate(Quaternion r) { return TRS(Vector3::zero(), r, Vector3::one()); }
    // Left-handed perspective: view-space +Z forward maps to clip depth [-1, 1].
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // World-to-view matrix of a camera at eye looking along its rotation's forward.
    static Matrix4x4 View(Vector3 eye, Quaternion rotation);

    float& operator()(int row, int col) { return m[col * 4 + row]; }
    float operator()(int row, int col) const { return m[col * 4 + row]; }

    Matrix4x4 operator*(const Matrix4x4& b) const;
    Vector4 operator*(Vector4 v) const;
    Vector3 MultiplyPoint(Vector3 p) const; // with perspective divide
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
};

} // namespace engine
