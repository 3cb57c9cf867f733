#pragma once
// A camera of the render world. View space is left-handed like the world: the
// camera looks along its transform's +Z with +Y up. Screen points are pixels
// with the origin at the bottom-left of the screen (or of the target size when
// one is set); viewport points are 0..1 across the camera's rect. The z of a
// screen or viewport point is the depth in metres along the camera's forward.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Ray.h"
#include "platform/render/Frustum.h"

namespace engine {

class RenderWorld;

class Camera : public Component {
public:
    enum class ClearFlags { Skybox, SolidColor, DepthOnly, Nothing };

    float fieldOfView = 60.0f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;     // half the view height in metres
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f}; // normalised viewport on the target
    ClearFlags clearFlags = ClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    // Cameras render in increasing depth; the last one draws on top.
    float depth = 0.0f;
    int cullingMask = -1; // layers drawn

    // The size rendered to; 0 uses the screen (engine::Screen).
    void SetTargetSize(int width, int height);
    int targetWidth() const;
    int targetHeight() const;
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;
    Matrix4x4 projectionMatrix() const;
    Matrix4x4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }
    Frustum frustum() const { return Frustum::FromMatrix(viewProjectionMatrix()); }

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // A ray from the near plane through the point (perspective: away from the eye).
    Ray ScreenPointToRay(Vector2 screen) const;
    Ray ViewportPointToRay(Vector2 viewport) const;

    // The enabled camera tagged "MainCamera" (the earliest enabled one when several are),
    // else the earliest enabled camera; nullptr when none is enabled.
    static Camera* main();

    uint64_t serial() const { return _serial; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderWorld;
    // View-space point at viewport (x, y) and depth z.
    Vector3 ViewportToView(Vector3 viewport) const;
    float HalfHeightAt(float depth) const;

    int _targetWidth = 0;
    int _targetHeight = 0;
    RenderWorld* _world = nullptr;
    int _index = -1;
    uint64_t _serial = 0;
};

} // namespace engine
