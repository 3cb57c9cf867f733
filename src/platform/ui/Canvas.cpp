/*
 * Fits a root canvas to the screen and flattens the UI tree below it into a draw list and a
 * raycast list. UpdateCanvas drives the work: it follows the screen, detects changes through dirty
 * flags and two tree hashes, then collects nodes, runs layout and rebuilds the lists as far as
 * needed. Setters merely mark the layout dirty, so their effect shows at the next update. The node
 * list is ordered parents first, and both layout and list building depend on that. Raycast reads
 * the lists as last built and does not update them.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace engine {

namespace {

// The result depends on the order of the calls, which is what lets swapped siblings change the
// structure hash.
void Mix(uint64_t& h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
}

// Rectangles that don't meet give zero size, never a negative one: spans 0 to 10 and 20 to 30 give
// x 20 and width max(0, 10 - 20) = 0.
Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = Mathf::Max(a.x, b.x), y0 = Mathf::Max(a.y, b.y);
    float x1 = Mathf::Min(a.x + a.width, b.x + b.width), y1 = Mathf::Min(a.y + a.height, b.y + b.height);
    return {x0, y0, Mathf::Max(0.0f, x1 - x0), Mathf::Max(0.0f, y1 - y0)};
}

bool ContainsInclusive(const Rect& r, Vector2 p) {
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

// For a rotated quad this is the upright box around its corners, larger than the quad itself.
Rect BoundsOf(const Vector2 (&c)[4]) {
    Vector2 mn = c[0], mx = c[0];
    for (const Vector2& p : c) {
        mn = Vector2::Min(mn, p);
        mx = Vector2::Max(mx, p);
    }
    return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y};
}

} // namespace

// The RectTransform goes on before the Canvas. FollowScreen adds one itself for a canvas built
// some other way.
Canvas* Canvas::Create(std::string name, Transform* parent) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    go->AddComponent<RectTransform>();
    return go->AddComponent<Canvas>();
}

void Canvas::SetScaleMode(ScaleMode m) {
    if (m == _scaleMode) return;
    _scaleMode = m;
    _layoutDirty = true;
}

void Canvas::SetReferenceResolution(Vector2 r) {
    if (r == _referenceResolution) return;
    _referenceResolution = r;
    _layoutDirty = true;
}

void Canvas::SetMatchWidthOrHeight(float match) {
    // Clamped before the comparison, so setting 1.5 twice compares 1 with 1 and asks for no second
    // layout.
    match = Mathf::Clamp01(match);
    if (match == _match) return;
    _match = match;
    _layoutDirty = true;
}

void Canvas::SetConstantScaleFactor(float f) {
    // The floor keeps the factor above zero, because FollowScreen divides the screen size by it.
    f = Mathf::Max(f, 1e-3f);
    if (f == _constantScale) return;
    _constantScale = f;
    _layoutDirty = true;
}

void Canvas::SetSortingOrder(int order) {
    if (order == _sortingOrder) return;
    _sortingOrder = order;
    // Order between canvases changes nothing inside this one, so no dirty flag is set; only the
    // event system is told.
    if (EventSystem* es = world().GetSystem<EventSystem>()) es->CanvasOrderChanged();
}

// Blends the width and height ratios as logarithms, so that twice as wide and half as high cancel
// out to 1 at a match of 0.5. With ratios 2 and 1 and the same match, the logs 1 and 0 blend to
// 0.5 and the factor is about 1.41.
float Canvas::scaleFactor() const {
    if (_scaleMode == ScaleMode::ConstantPixelSize) return _constantScale;
    // A reference size without area would mean dividing by zero, so it counts as no scaling.
    if (_referenceResolution.x <= 0.0f || _referenceResolution.y <= 0.0f) return 1.0f;
    float logW = std::log2(static_cast<float>(Screen::width()) / _referenceResolution.x);
    float logH = std::log2(static_cast<float>(Screen::height()) / _referenceResolution.y);
    return std::exp2(Mathf::LerpUnclamped(logW, logH, _match));
}

Vector2 Canvas::size() const {
    const RectTransform* rt = rectTransform();
    return rt ? rt->rect().size() : Vector2{};
}

// Only a root canvas updates itself. The objects of a canvas nested below it are gathered by the
// root's own walk.
bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform()->parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

Vector2 Canvas::ScreenToCanvasPoint(Vector2 screen) const {
    Vector3 p = transform()->InverseTransformPoint({screen.x, screen.y, 0.0f});
    return {p.x, p.y};
}

Vector2 Canvas::CanvasToScreenPoint(Vector2 canvasPoint) const {
    Vector3 p = transform()->TransformPoint({canvasPoint.x, canvasPoint.y, 0.0f});
    return {p.x, p.y};
}

void Canvas::OnEnable() {
    UIBehaviour::OnEnable();
    _structureDirty = true;
    Register();
}

void Canvas::OnDisable() {
    Unregister();
    UIBehaviour::OnDisable();
}

void Canvas::OnTransformParentChanged() {
    UIBehaviour::OnTransformParentChanged();
    // A new parent can turn a root canvas into a nested one or back, so the nodes must be
    // collected again.
    _structureDirty = true;
}

// Without an event system the flag stays false, so a later call can still register.
void Canvas::Register() {
    if (_registered) return;
    if (EventSystem* es = world().GetSystem<EventSystem>()) {
        _serial = es->RegisterCanvas(this);
        _registered = true;
    }
}

void Canvas::Unregister() {
    if (!_registered) return;
    if (EventSystem* es = world().GetSystem<EventSystem>()) es->UnregisterCanvas(this);
    _registered = false;
}

// Sizes the rectangle in canvas units and scales the transform back up to pixels. A 1920 by 1080
// screen at factor 2 gives a 960 by 540 rectangle with a world scale of 2.
void Canvas::FollowScreen() {
    RectTransform* rt = rectTransform();
    if (!rt) rt = gameObject()->AddComponent<RectTransform>();
    int w = Screen::width(), h = Screen::height();
    float s = scaleFactor();
    bool changed = w != _screenW || h != _screenH || s != _appliedScale || !rt->drivenByCanvas();
    if (changed) {
        rt->SetDrivenByCanvas(true, {static_cast<float>(w) / s, static_cast<float>(h) / s});
        _screenW = w;
        _screenH = h;
        _appliedScale = s;
        _layoutDirty = true;
    }
    Transform* t = transform();
    // The version check notices when something else has written to the transform since the last
    // pass, in which case the pose is applied again.
    if (!changed && !_layoutDirty && _poseApplied && t->version() == _appliedTransformVersion) return;
    // World units are screen pixels: the pivot sits at its place on the screen, scaled by s.
    Vector2 pv = rt->pivot();
    Vector3 pos{pv.x * static_cast<float>(w), pv.y * static_cast<float>(h), 0.0f};
    // The parent's scale is divided out so the world scale ends up as s: a factor of 2 under a
    // parent scaled by 4 needs a local scale of 0.5. A parent scale near zero is treated as 1 to
    // avoid dividing by it.
    Vector3 parentScale = t->parent() ? t->parent()->lossyScale() : Vector3::one();
    auto safe = [](float v) { return Mathf::Abs(v) > 1e-6f ? v : 1.0f; };
    Vector3 scale{s / safe(parentScale.x), s / safe(parentScale.y), s / safe(parentScale.z)};
    if (!(t->position() == pos)) t->SetPosition(pos);
    Quaternion r = t->rotation();
    if (r.x != 0.0f || r.y != 0.0f || r.z != 0.0f) t->SetRotation(Quaternion::identity());
    if (!(t->localScale() == scale)) t->SetLocalScale(scale);
    // Read after the writes above, so that they are not mistaken for an outside change next time.
    _appliedTransformVersion = t->version();
    _poseApplied = true;
}

void Canvas::UpdateCanvas() {
    if (!isActiveAndEnabled() || !isRootCanvas()) return;
    FollowScreen();
    // Reports cover component changes; the walk catches moves, re-parenting and sibling order.
    if (!_structureDirty) {
        // A different structure hash forces a new node list and a layout. A different version hash
        // alone only rebuilds the draw and raycast lists from the existing nodes.
        uint64_t s = 0, v = 0;
        HashTree(s, v);
        if (s != _structureHash)
            _structureDirty = true;
        else if (v != _versionHash)
            _contentDirty = true;
    }
    if (!_structureDirty && !_layoutDirty && !_contentDirty) return;
    // A layout change on its own keeps the nodes already collected.
    if (_structureDirty) CollectNodes();
    bool layout = _structureDirty || _layoutDirty;
    _structureDirty = _layoutDirty = false;
    if (layout) {
        RunLayout();
        ++_layouts;
    }
    // Whatever the layout pass wrote is in; later reports schedule another rebuild.
    _structureDirty = _layoutDirty = _contentDirty = false;
    BuildLists();
    // Hashed last so the baseline includes the transform changes made by layout. Taken earlier,
    // those changes would look new at the next update and cause another rebuild.
    HashTree(_structureHash, _versionHash);
    ++_rebuilds;
}

void Canvas::ForceUpdateCanvases() {
    World* w = World::Current();
    EventSystem* es = w ? w->GetSystem<EventSystem>() : nullptr;
    if (!es) return;
    // Nested or disabled canvases in the list return early from UpdateCanvas.
    for (Canvas* c : es->canvases())
        c->UpdateCanvas();
}

// Brings the canvas up to date first. The reference is to the canvas's own list, which the next
// rebuild clears and refills.
const std::vector<UIDrawCommand>& Canvas::drawList() {
    UpdateCanvas();
    return _drawList;
}

// Walks the tree depth first into two hashes: one for which objects exist, their order and active
// state, one for transform versions.
void Canvas::HashTree(uint64_t& structure, uint64_t& versions) const {
    structure = 0;
    versions = 0;
    struct Walker {
        uint64_t& s;
        uint64_t& v;
        void Walk(const Transform* t) {
            const GameObject* go = t->gameObject();
            Mix(s, reinterpret_cast<uintptr_t>(t));
            Mix(s, go->activeSelf() ? 1u : 2u);
            // An inactive object counts itself but not its children, so changes below it trigger
            // nothing until it is switched on.
            if (!go->activeSelf()) return;
            Mix(v, t->version());
            for (const Transform* c : t->children())
                Walk(c);
            // Marks the end of a child list. Without it, A holding B holding C would hash the same
            // as A holding both B and C.
            Mix(s, 3u);
        }
    } walker{structure, versions};
    walker.Walk(transform());
}

void Canvas::CollectNodes() {
    _nodes.clear();
    CollectFrom(transform(), -1);
}

// Adds an object before its children, so a parent's index is always lower than theirs. A root with
// children A and C, where A holds B, gives root 0, A 1, B 2 and C 3, with parents -1, 0, 1 and 0.
void Canvas::CollectFrom(Transform* t, int parent) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    Node n;
    n.transform = t;
    n.parent = parent;
    // Each component fills at most one role, the first cast that fits. For graphics, groups,
    // layouts, fitters and selectables the first enabled one on the object wins.
    for (const auto& owned : go->components()) {
        Component* c = owned.get();
        if (c == t || !c->isActiveAndEnabled()) continue;
        auto* ui = dynamic_cast<UIBehaviour*>(c);
        if (!ui) continue;
        if (auto* r = dynamic_cast<RectTransform*>(ui)) {
            n.rect = r;
        } else if (auto* g = dynamic_cast<Graphic*>(ui)) {
            if (!n.graphic) n.graphic = g;
        } else if (auto* cg = dynamic_cast<CanvasGroup*>(ui)) {
            if (!n.group) n.group = cg;
        } else if (auto* lg = dynamic_cast<LayoutGroup*>(ui)) {
            if (!n.layout) n.layout = lg;
        } else if (auto* f = dynamic_cast<ContentSizeFitter*>(ui)) {
            if (!n.fitter) n.fitter = f;
        } else if (auto* sel = dynamic_cast<Selectable*>(ui)) {
            if (!n.selectable) n.selectable = sel;
        } else if (dynamic_cast<RectMask*>(ui)) {
            n.mask = true;
        }
    }
    if (n.layout) n.layout->InvalidateChildren();
    // Children refer to their parent by index because push_back may move the nodes in memory.
    int index = static_cast<int>(_nodes.size());
    _nodes.push_back(n);
    for (Transform* c : t->children())
        CollectFrom(c, index);
}

// Running the node list backwards reaches every descendant before its ancestor, and running it
// forwards does the opposite, so no recursion is needed.
void Canvas::RunLayout() {
    // Fitters bottom-up (a fitted child is sized before its parent measures it),
    // then groups top-down, then every rectangle settles its Transform.
    for (size_t i = _nodes.size(); i-- > 0;)
        if (_nodes[i].fitter) _nodes[i].fitter->SetLayout();
    for (const Node& n : _nodes)
        if (n.layout) n.layout->SetLayout();
    for (const Node& n : _nodes)
        if (n.rect) n.rect->Settle(); // parents come first
}

void Canvas::BuildLists() {
    _drawList.clear();
    _raycastList.clear();
    _states.resize(_nodes.size());
    for (size_t i = 0; i < _nodes.size(); ++i) {
        const Node& n = _nodes[i];
        NodeState st;
        // The parent's state is already final here because parents have lower indices. It is
        // copied, so changes made for one branch don't leak into its siblings.
        if (n.parent >= 0) st = _states[static_cast<size_t>(n.parent)];
        // Applied before the graphic is added, so a group also affects the graphic on its own
        // object.
        if (n.group) st.group = n.group->Apply(st.group);
        if (n.selectable) n.selectable->SetGroupsAllowInteraction(st.group.interactable);
        if (n.graphic && n.rect) AddGraphic(n, st);
        // Comes after AddGraphic, so a mask clips its descendants but not the graphic on its own
        // object.
        if (n.mask && n.rect) {
            Vector3 wc[4];
            n.rect->GetWorldCorners(wc);
            Vector2 c[4] = {{wc[0].x, wc[0].y}, {wc[1].x, wc[1].y}, {wc[2].x, wc[2].y}, {wc[3].x, wc[3].y}};
            Rect b = BoundsOf(c);
            // Nested masks narrow the clip to the area they share. A rotated mask clips to the
            // upright box around its corners.
            st.clip = st.clipped ? Intersect(st.clip, b) : b;
            st.clipped = true;
        }
        _states[i] = st;
    }
}

void Canvas::AddGraphic(const Node& node, const NodeState& st) {
    Graphic* g = node.graphic;
    // Every rectangle is settled here: the layout pass ran, or nothing changed a size since.
    Rect full = node.rect->_rect;
    const Matrix4x4& m = node.transform->localToWorldMatrix();
    // The origin and two axes describe the whole mapping: a local point (x, y) lands at origin + x
    // * axisX + y * axisY.
    Vector3 o = m.MultiplyPoint3x4(Vector3::zero());
    Vector3 ax = m.MultiplyVector(Vector3::right());
    Vector3 ay = m.MultiplyVector(Vector3::up());

    // Recorded before the early returns below, so a fully transparent graphic can still be hit.
    // The hit area is the full rectangle, not the smaller one an image may draw.
    if (g->raycastTarget() && st.group.blocksRaycasts)
        _raycastList.push_back({g, full, {o.x, o.y}, {ax.x, ax.y}, {ay.x, ay.y}, st.clipped, st.clip});

    UIDrawCommand c;
    c.kind = g->kind();
    c.graphic = g;
    c.localRect = full;
    c.origin = {o.x, o.y};
    c.axisX = {ax.x, ax.y};
    c.axisY = {ay.x, ay.y};
    c.alpha = st.group.alpha;
    c.color = g->color() * g->tintColor();
    // Group alpha multiplies the combined colour: 0.8 in a group at 0.5 draws at 0.4.
    c.color.a *= st.group.alpha;
    c.clipped = st.clipped;
    c.clipRect = st.clip;
    if (c.color.a <= 0.0f) return;

    switch (g->kind()) {
    case Graphic::Kind::Image: {
        const auto* img = static_cast<const Image*>(g);
        c.localRect = img->DrawRect(full);
        if (const auto& sprite = img->sprite()) {
            c.texture = sprite->texture.get();
            c.uvMin = sprite->uvMin();
            c.uvMax = sprite->uvMax();
        }
        c.imageType = img->type();
        RectOffset b = img->border();
        // The multiplier shrinks the drawn border but not its share of the texture. A left border
        // of 16 with a multiplier of 2 on a texture 64 wide draws 8 units and covers 0.25 in
        // texture coordinates.
        float k = 1.0f / img->pixelsPerUnitMultiplier();
        c.border = {b.left * k, b.right * k, b.top * k, b.bottom * k};
        if (c.texture && c.texture->width() > 0 && c.texture->height() > 0) {
            float tw = static_cast<float>(c.texture->width()), th = static_cast<float>(c.texture->height());
            c.uvBorder = {b.left / tw, b.right / tw, b.top / th, b.bottom / th};
        }
        c.fillCenter = img->fillCenter();
        c.fillMethod = img->fillMethod();
        c.fillAmount = img->fillAmount();
        c.fillOrigin = img->fillOrigin();
        c.fillClockwise = img->fillClockwise();
        c.cornerRadius = img->cornerRadius();
        // A filled image at zero has nothing to show, so no command is issued.
        if (c.imageType == Image::Type::Filled && c.fillAmount <= 0.0f) return;
        break;
    }
    case Graphic::Kind::RawImage: {
        const auto* raw = static_cast<const RawImage*>(g);
        c.texture = raw->texture().get();
        Rect uv = raw->uvRect();
        c.uvMin = uv.min();
        c.uvMax = uv.max();
        break;
    }
    case Graphic::Kind::Text: {
        const auto* text = static_cast<const Text*>(g);
        // Must run before the lines and the resolved font size are read below.
        text->UpdateLayout(full.size());
        if (text->_lines.empty()) return;
        c.text = text;
        c.fontSize = text->_resolvedSize;
        break;
    }
    }
    if (c.localRect.width <= 0.0f || c.localRect.height <= 0.0f) return;
    Vector2 corners[4];
    c.GetCorners(corners);
    c.bounds = BoundsOf(corners);
    // Compares upright boxes, so a rotated graphic may be kept although none of it shows inside
    // the clip.
    if (c.clipped && !c.bounds.Overlaps(c.clipRect)) return;
    _drawList.push_back(c);
}

// Searches from the end of the list, so later siblings win over earlier ones and children over
// their parents. The clip is tested in screen space, before the point is converted.
Graphic* Canvas::Raycast(Vector2 p) const {
    for (size_t i = _raycastList.size(); i-- > 0;) {
        const RaycastEntry& e = _raycastList[i];
        if (e.clipped && !ContainsInclusive(e.clip, p)) continue;
        float det = e.axisX.x * e.axisY.y - e.axisY.x * e.axisX.y;
        // Axes that collapse to a line or point, as with a zero scale, can't be inverted, so the
        // graphic is skipped.
        if (Mathf::Abs(det) < 1e-12f) continue;
        Vector2 d = p - e.origin;
        // Solves the origin and axes mapping backwards. With origin (100, 50), axes (2, 0) and (0,
        // 2) and the point (110, 60), d is (10, 10), det is 4 and the local point is (5, 5).
        Vector2 local{(d.x * e.axisY.y - e.axisY.x * d.y) / det, (e.axisX.x * d.y - d.x * e.axisX.y) / det};
        if (ContainsInclusive(e.localRect, local)) return e.graphic;
    }
    return nullptr;
}

} // namespace engine
