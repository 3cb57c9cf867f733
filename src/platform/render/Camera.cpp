/*
 * Converts points between world, viewport and screen space, builds the view and projection
 * matrices, and registers the camera with the RenderWorld. Sizes run from the target through
 * pixelRect to aspect, which the projection matrix and the point conversions both use, so they
 * agree. World and screen conversions chain through viewport space. Nothing is cached: each call
 * reads the transform and public fields afresh.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/RenderWorld.h"

namespace engine {

// A zero or negative size is stored as 0, and that dimension then follows the screen; width and
// height fall back separately.
void Camera::SetTargetSize(int width, int height) {
    _targetWidth = width > 0 ? width : 0;
    _targetHeight = height > 0 ? height : 0;
}

int Camera::targetWidth() const {
    return _targetWidth > 0 ? _targetWidth : Screen::width();
}
int Camera::targetHeight() const {
    return _targetHeight > 0 ? _targetHeight : Screen::height();
}

Rect Camera::pixelRect() const {
    float w = static_cast<float>(targetWidth()), h = static_cast<float>(targetHeight());
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

int Camera::pixelWidth() const {
    return Mathf::Max(1, Mathf::RoundToInt(pixelRect().width));
}
int Camera::pixelHeight() const {
    return Mathf::Max(1, Mathf::RoundToInt(pixelRect().height));
}

float Camera::aspect() const {
    Rect r = pixelRect();
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    return Matrix4x4::View(transform()->position(), transform()->rotation());
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
    return Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::one());
}

Matrix4x4 Camera::projectionMatrix() const {
    // A far plane at or before the near one is pushed just past it, because equal planes would
    // make the projection divide by zero.
    float n = nearClipPlane, f = Mathf::Max(farClipPlane, nearClipPlane + 1e-3f);
    if (orthographic) {
        float h = orthographicSize, w = orthographicSize * aspect();
        return Matrix4x4::Ortho(-w, w, -h, h, n, f);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect(), n, f);
}

// At 60 degrees and depth 10 this gives 10 * tan(30) = 5.77; a negative depth gives a negative
// result.
float Camera::HalfHeightAt(float depth) const {
    return orthographic ? orthographicSize : depth * std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 v = transform()->InverseTransformDirection(world - transform()->position());
    float halfH = HalfHeightAt(v.z);
    float halfW = halfH * aspect();
    // A perspective point level with the eye has no finite projection, so it reads as the centre.
    // Points behind the camera come out mirrored, so callers must check that z is positive.
    if (Mathf::Abs(halfH) < 1e-12f) return {0.5f, 0.5f, v.z};
    return {v.x / halfW * 0.5f + 0.5f, v.y / halfH * 0.5f + 0.5f, v.z};
}

Vector3 Camera::ViewportToView(Vector3 vp) const {
    float halfH = HalfHeightAt(vp.z);
    float halfW = halfH * aspect();
    return {(vp.x * 2.0f - 1.0f) * halfW, (vp.y * 2.0f - 1.0f) * halfH, vp.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 vp) const {
    return transform()->position() + transform()->rotation() * ViewportToView(vp);
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    Rect r = pixelRect();
    return {r.width > 0 ? (s.x - r.x) / r.width : 0.0f, r.height > 0 ? (s.y - r.y) / r.height : 0.0f, s.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 vp) const {
    Rect r = pixelRect();
    return {r.x + vp.x * r.width, r.y + vp.y * r.height, vp.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vector2 vp) const {
    Vector3 onNear = ViewportToWorldPoint({vp.x, vp.y, nearClipPlane});
    if (orthographic) return {onNear, transform()->forward()};
    // A second point one metre deeper on the same line of sight gives the direction; off the view
    // axis the difference is longer than 1.
    Vector3 far = ViewportToWorldPoint({vp.x, vp.y, nearClipPlane + 1.0f});
    return {onNear, far - onNear};
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    // The depth of 0 is unused, as ViewportPointToRay supplies its own depths.
    Vector3 vp = ScreenToViewportPoint({screen.x, screen.y, 0.0f});
    return ViewportPointToRay({vp.x, vp.y});
}

Camera* Camera::main() {
    World* w = World::Current();
    RenderWorld* rw = w ? w->GetSystem<RenderWorld>() : nullptr;
    return rw ? rw->mainCamera() : nullptr;
}

void Camera::OnEnable() {
    if (RenderWorld* rw = world().GetSystem<RenderWorld>()) rw->Register(this);
}

void Camera::OnDisable() {
    if (_world) _world->Unregister(this);
}

} // namespace engine
