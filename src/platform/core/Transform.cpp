/*
 * Keeps a tree of local poses and derives world poses from it on demand. Local setters store their
 * values and call MarkDirty; a world read on a dirty transform runs Recompute, which brings the
 * ancestors up to date first and then caches the result. World setters convert into the parent's
 * space and pass through the local setters. Sibling order lives in the parent's child list or, for
 * a root, in the scene's root list, so _parent and those lists must change together.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"

namespace engine {

namespace {
// Strictly increasing over all transforms: a change is told apart from every earlier one.
uint64_t s_changeStamp = 0;

// A rotation made unit length. Products of unit rotations are unit within a few
// rounding steps and are kept as they are (most rotations set are such products).
Quaternion Unit(Quaternion q) {
    // This is the squared length, so no square root is needed for the test. A length of 1.00001
    // gives about 1.00002, which is outside the band and gets normalized.
    const float d = Quaternion::Dot(q, q);
    return d > 1.0f - 2e-6f && d < 1.0f + 2e-6f ? q : q.normalized();
}
// a * b for matrices whose last row is (0, 0, 0, 1), as TRS matrices and their
// products are: the same values as the full product, with 36 multiplications
// instead of 64.
Matrix4x4 AffineProduct(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    const float* x = a.m;
    const float* y = b.m;
    for (int c = 0; c < 4; ++c) {
        const float y0 = y[c * 4], y1 = y[c * 4 + 1], y2 = y[c * 4 + 2];
        // Elements are stored column by column. Only column 3 holds a translation, so only there
        // is a's own translation added.
        const float w = c == 3 ? 1.0f : 0.0f;
        for (int row = 0; row < 3; ++row)
            r.m[c * 4 + row] = x[row] * y0 + x[4 + row] * y1 + x[8 + row] * y2 + x[12 + row] * w;
        r.m[c * 4 + 3] = w;
    }
    return r;
}
} // namespace

void Transform::MarkDirty() {
    // Stamped even when already dirty, since MarkTreeDirty returns early in that case.
    _stamp = ++s_changeStamp;
    MarkTreeDirty();
}

void Transform::MarkTreeDirty() {
    // A transform is made clean only after its parent (Recompute reads the parent's
    // matrix first), so below a dirty transform everything is dirty already.
    if (_dirty) return;
    _dirty = true;
    for (Transform* c : _children)
        c->MarkTreeDirty();
}

uint32_t Transform::version() const {
    // The latest stamp of this transform and its ancestors, taken when the world
    // pose was last recomputed: any later change above or here has made it dirty.
    if (_dirty) Recompute();
    // Only the low 32 bits are returned, so compare versions for equality, not for order.
    return static_cast<uint32_t>(_worldStamp);
}

void Transform::Recompute() const {
    Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
    if (_parent) {
        // This call must come first: it refreshes the parent, which makes the direct reads of its
        // _worldRotation and _worldStamp below valid.
        _localToWorld = AffineProduct(_parent->localToWorldMatrix(), local);
        _worldRotation = _parent->_worldRotation * _localRotation;
        // With a parent stamp of 7 and an own stamp of 5 the result is 7, so a move of the parent
        // changes the child's version too.
        _worldStamp = _parent->_worldStamp > _stamp ? _parent->_worldStamp : _stamp;
    } else {
        _localToWorld = local;
        _worldRotation = _localRotation;
        _worldStamp = _stamp;
    }
    _dirty = false;
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    if (_dirty) Recompute();
    return _localToWorld;
}

void Transform::SetLocalPosition(Vector3 p) {
    _localPosition = p;
    MarkDirty();
}
void Transform::SetLocalRotation(Quaternion r) {
    _localRotation = Unit(r);
    MarkDirty();
}
void Transform::SetLocalScale(Vector3 s) {
    _localScale = s;
    MarkDirty();
}
void Transform::SetLocalPositionAndRotation(Vector3 p, Quaternion r) {
    _localPosition = p;
    _localRotation = Unit(r);
    MarkDirty();
}

Vector3 Transform::position() const {
    return localToWorldMatrix().GetPosition();
}

Quaternion Transform::rotation() const {
    if (_dirty) Recompute();
    return _worldRotation;
}

Vector3 Transform::lossyScale() const {
    // Multiplies scales axis by axis and ignores rotations, so it is approximate for a rotated
    // child under an unevenly scaled parent.
    Vector3 s = _localScale;
    for (const Transform* p = _parent; p; p = p->_parent)
        s = Vector3::Scale(s, p->_localScale);
    return s;
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quaternion r) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    SetLocalRotation(_parent ? Quaternion::Inverse(_parent->rotation()) * r : r);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion r) {
    if (_parent)
        SetLocalPositionAndRotation(_parent->InverseTransformPoint(p),
                                    Quaternion::Inverse(_parent->rotation()) * r);
    else
        SetLocalPositionAndRotation(p, r);
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    // Undo translation, rotation and scale without a full matrix inverse.
    Vector3 local = _parent ? _parent->InverseTransformPoint(p) : p;
    // With position (1,0,0), scale 2 and no rotation, the point (5,0,0) becomes (4,0,0) and then
    // (2,0,0).
    local = Quaternion::Inverse(_localRotation) * (local - _localPosition);
    // A zero scale divides by 1 instead, which keeps the result finite.
    auto safe = [](float v) { return v != 0.0f ? v : 1.0f; };
    return {local.x / safe(_localScale.x), local.y / safe(_localScale.y), local.z / safe(_localScale.z)};
}

void Transform::Translate(Vector3 delta, Space space) {
    // The Self offset is rotated but not scaled, so distances stay in world units.
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vector3 euler, Space space) {
    Quaternion q = Quaternion::Euler(euler);
    if (space == Space::Self)
        SetLocalRotation(_localRotation * q);
    else
        SetRotation(q * rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    SetPositionAndRotation(point + q * (position() - point), q * rotation());
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    Vector3 d = target - position();
    // A target closer than about 1e-6 gives no usable direction, so the rotation is kept.
    if (d.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, worldUp));
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->_parent)
        t = t->_parent;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    return index >= 0 && index < childCount() ? _children[static_cast<size_t>(index)] : nullptr;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == ancestor) return true;
    return false;
}

// Returns the real list that holds t, to be edited in place, or a shared empty one when t has
// neither parent nor scene.
static std::vector<Transform*>& SiblingList(Transform* t) {
    static std::vector<Transform*> empty;
    if (t->parent()) return const_cast<std::vector<Transform*>&>(t->parent()->children());
    Scene* s = t->gameObject()->scene();
    return s ? const_cast<std::vector<Transform*>&>(s->roots()) : empty;
}

int Transform::GetSiblingIndex() const {
    auto& list = SiblingList(const_cast<Transform*>(this));
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& list = SiblingList(this);
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // Clamped after the removal: moving A in A, B, C to index 5 leaves two entries, so the index
    // becomes 2 and A ends up last.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

Transform* Transform::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (Transform* c : _children) {
        if (c->gameObject()->name() != head) continue;
        if (slash == std::string_view::npos) return c;
        // When same-named children exist, a failed search under one moves on to the next, so "a/b"
        // can match under the second "a".
        if (Transform* found = c->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    if (parent && parent->IsChildOf(this)) return; // would create a cycle
    Vector3 worldPos;
    Quaternion worldRot;
    Vector3 worldScale;
    // Read before the link changes, because these values depend on the old parent.
    if (worldPositionStays) {
        worldPos = position();
        worldRot = rotation();
        worldScale = lossyScale();
    }
    GameObject* go = gameObject();
    // Must be looked up while _parent still names the old parent, or the wrong list would be
    // edited.
    auto& oldList = SiblingList(this);
    std::erase(oldList, this);
    _parent = parent;
    if (parent) {
        parent->_children.push_back(this);
        // A child takes over its new parent's scene, whereas a detached one becomes a root of the
        // scene it is in.
        if (parent->gameObject()->scene() != go->scene())
            go->world().MoveToScene(go, parent->gameObject()->scene());
    } else if (Scene* s = go->scene()) {
        s->_roots.push_back(this);
    }
    if (worldPositionStays) {
        Vector3 ps = parent ? parent->lossyScale() : Vector3::one();
        // A world scale of 6 under a parent scale of 2 gives 3; under a zero parent scale the
        // world value is kept.
        auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
        _localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
        // Normalized here because the field is written directly, without SetLocalRotation.
        _localRotation =
            parent ? (Quaternion::Inverse(parent->rotation()) * worldRot).normalized() : worldRot;
        _localPosition = parent ? parent->InverseTransformPoint(worldPos) : worldPos;
    }
    // Needed even when the local pose is unchanged, since the cached world pose came from the old
    // parent.
    MarkDirty();
    go->world().RefreshActivation(go);
    for (const auto& c : go->components())
        if (!c->_destroyed) c->OnTransformParentChanged();
}

void Transform::DetachChildren() {
    // Each call removes the last child, which ends the loop; children A, B, C join the root list
    // as C, B, A.
    while (!_children.empty())
        _children.back()->SetParent(nullptr, true);
}

void Scene::GetRootGameObjects(std::vector<GameObject*>& out) const {
    // Skips destroyed objects that are still listed, so fewer than rootCount() may be added.
    for (Transform* t : _roots)
        if (t->gameObject()->IsAlive()) out.push_back(t->gameObject());
}

} // namespace engine
