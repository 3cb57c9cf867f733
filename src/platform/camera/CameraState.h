#pragma once
// What a virtual camera asks of the output camera: a pose and a lens.
#include "platform/math/Quaternion.h"

namespace engine {

struct LensSettings {
    float fieldOfView = 60.0f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float orthographicSize = 5.0f;

    static LensSettings Lerp(const LensSettings& a, const LensSettings& b, float t) {
        return {Mathf::Lerp(a.fieldOfView, b.fieldOfView, t),
                Mathf::Lerp(a.nearClipPlane, b.nearClipPlane, t),
                Mathf::Lerp(a.farClipPlane, b.farClipPlane, t),
                Mathf::Lerp(a.orthographicSize, b.orthographicSize, t)};
    }
};

struct CameraState {
    Vector3 position;
    Quaternion rotation;
    LensSettings lens;

    // Position and lens linearly, rotation spherically; t is clamped to 0..1.
    static CameraState Lerp(const CameraState& a, const CameraState& b, float t) {
        return {Vector3::Lerp(a.position, b.position, t), Quaternion::Slerp(a.rotation, b.rotation, t),
                LensSettings::Lerp(a.lens, b.lens, t)};
    }
};

} // namespace engine
