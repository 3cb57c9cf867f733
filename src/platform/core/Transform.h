#pragma once
// Position, rotation and scale relative to a parent, with ordered children.
// World values are computed lazily and cached until this or an ancestor moves.
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Matrix4x4.h"

namespace engine {

enum class Space { World, Self };

class Transform final : public Component {
public:
    Vector3 localPosition() const { return _localPosition; }
    Quaternion localRotation() const { return _localRotation; }
    Vector3 localScale() const { return _localScale; }
    Vector3 localEulerAngles() const { return _localRotation.eulerAngles(); }
    void SetLocalPosition(Vector3 p);
    void SetLocalRotation(Quaternion r);
    void SetLocalScale(Vector3 s);
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }
    void SetLocalPositionAndRotation(Vector3 p, Quaternion r);

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    Vector3 lossyScale() const;
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion r);
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(Vector3 p, Quaternion r);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f)); }

    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

    Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }
    Vector3 InverseTransformVector(Vector3 v) const { return worldToLocalMatrix().MultiplyVector(v); }

    void Translate(Vector3 delta, Space space = Space::Self);
    void Rotate(Vector3 euler, Space space = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float degrees);
    void LookAt(Vector3 target, Vector3 worldUp = Vector3::up());
    void LookAt(const Transform* target, Vector3 worldUp = Vector3::up()) {
        LookAt(target->position(), worldUp);
    }

    Transform* parent() const { return _parent; }
    // Re-parents; with worldPositionStays the world pose is kept, otherwise the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return _children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    // Child by name, or by a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;
    void DetachChildren();

    // Changes whenever this transform's world pose may have changed: the latest change
    // stamp of this transform and its ancestors (kept with the world pose, so reading
    // it costs no walk up the hierarchy).
    uint32_t version() const;
    // Asks the memory system early for what version() reads (for loops over many objects).
    void PrefetchVersion() const { __builtin_prefetch(&_dirty); }

private:
    friend class GameObject;
    friend class World;
    // Stamps this transform as changed and marks its subtree dirty.
    void MarkDirty();
    // Dirty flags only; stops at a dirty transform, whose descendants are dirty already.
    void MarkTreeDirty();
    void Recompute() const;

    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale = Vector3::one();
    mutable Matrix4x4 _localToWorld;
    mutable Quaternion _worldRotation;
    mutable bool _dirty = true;
    uint64_t _stamp = 0;
    mutable uint64_t _worldStamp = 0; // max of _stamp over this and its ancestors, at Recompute
};

} // namespace engine
