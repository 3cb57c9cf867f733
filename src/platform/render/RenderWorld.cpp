/*
 * Keeps lists of the enabled renderers, lights, cameras and visibility groups and runs the Render
 * phase over them. Members store their own list position, so Unregister needs no search. A frame
 * steps particles, delivers the invisibility queued by Hide, then lets the backend draw the
 * cameras; Cull and MarkSeen stamp what is seen with the current frame number. SettleGroups and
 * the watched loop then compare those stamps with the frame number, and Notify reports the flips.
 * SortOpaque carries its order from one call to the next as a head start.
 */
#include "platform/render/RenderWorld.h"

#include <algorithm>
#include <iterator>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/render/VisibilityGroup.h"

namespace engine {

namespace {

// An index of -1 means not listed, so adding twice does nothing. From here on the field has to
// match the item's position, since ListRemove relies on it.
template <class T> void ListAdd(std::vector<T*>& list, T* item, int& index) {
    if (index >= 0) return;
    index = static_cast<int>(list.size());
    list.push_back(item);
}

// Swap-remove; `indexOf` reads the moved element's index field.
template <class T, class F> void ListRemove(std::vector<T*>& list, int& index, F indexOf) {
    if (index < 0 || index >= static_cast<int>(list.size())) {
        index = -1;
        return;
    }
    T* last = list.back();
    // Removing B at 1 from [A, B, C] gives [A, C] with C's index now 1, so list order is not kept.
    // When the item is itself the last, indexOf writes its own field, which is why index = -1
    // comes afterwards.
    list[static_cast<size_t>(index)] = last;
    indexOf(last) = index;
    list.pop_back();
    index = -1;
}

bool HasSomethingToDraw(const Renderer& r) {
    switch (r.kind()) {
    case Renderer::Kind::Mesh:
        return static_cast<const MeshRenderer&>(r).triangleCount() > 0;
    case Renderer::Kind::Sprite:
        return static_cast<const SpriteRenderer&>(r).sprite != nullptr;
    case Renderer::Kind::Text:
        return static_cast<const TextLabel&>(r).glyphCount() > 0;
    case Renderer::Kind::Particles:
        return static_cast<const ParticleSystem&>(r).particleCount() > 0;
    }
    return false;
}

// Gives an address that serves as a grouping key: renderers sharing a mesh or a sprite texture get
// equal pointers, while a particle system uses its own address.
const void* GeometryOf(const Renderer& r) {
    switch (r.kind()) {
    case Renderer::Kind::Mesh:
        return static_cast<const MeshRenderer&>(r).mesh.get();
    case Renderer::Kind::Sprite: {
        const auto& s = static_cast<const SpriteRenderer&>(r).sprite;
        return s ? static_cast<const void*>(s->texture.get()) : nullptr;
    }
    case Renderer::Kind::Text:
        return nullptr;
    case Renderer::Kind::Particles:
        return &r;
    }
    return nullptr;
}

} // namespace

// Defaults sit at the kind's enum value, which is how ResolveMaterial finds them; a new kind needs
// an entry here and a larger _defaults array.
RenderWorld::RenderWorld() : _backend(std::make_unique<NullRenderer>(false)) {
    _defaults[static_cast<size_t>(Renderer::Kind::Mesh)] = Material::Create("Standard");
    _defaults[static_cast<size_t>(Renderer::Kind::Sprite)] = Material::Create("Sprite");
    _defaults[static_cast<size_t>(Renderer::Kind::Text)] = Material::Create("Text");
    _defaults[static_cast<size_t>(Renderer::Kind::Particles)] = Material::Create("Particle");
    _renderers.reserve(256);
    _changes.reserve(64);
    _pending.reserve(64);
    _delivering.reserve(64);
}

// Components may outlive the world. With _world null, Renderer::OnDisable skips Unregister instead
// of calling into a destroyed object.
RenderWorld::~RenderWorld() {
    for (Renderer* r : _renderers)
        r->_world = nullptr;
    for (Light* l : _lights)
        l->_world = nullptr;
    for (Camera* c : _cameras)
        c->_world = nullptr;
    for (VisibilityGroup* g : _groups) {
        g->_world = nullptr;
        g->_index = -1;
    }
}

RenderWorld* RenderWorld::Get() {
    World* w = World::Current();
    return w ? w->GetSystem<RenderWorld>() : nullptr;
}

// _backend is kept non-null because backend() and OnPhase dereference it without a check.
void RenderWorld::SetBackend(std::unique_ptr<RendererBackend> backend) {
    _backend = backend ? std::move(backend) : std::make_unique<NullRenderer>(false);
}

// --- registration ------------------------------------------------------------------

void RenderWorld::Register(Renderer* r) {
    // Leaving the former world resets the indices to -1; otherwise ListAdd would take the renderer
    // as already listed and skip it.
    if (r->_world && r->_world != this) r->_world->Unregister(r);
    r->_world = this;
    if (r->_serial == 0) r->_serial = _nextSerial++;
    ListAdd(_renderers, r, r->_index);
    // Watches taken while disabled, or kept across a disable, take effect here.
    if (r->_watchers > 0) ListAdd(_watched, r, r->_watchIndex);
    if (r->kind() == Renderer::Kind::Particles) {
        auto* ps = static_cast<ParticleSystem*>(r);
        ListAdd(_particleSystems, ps, ps->_simIndex);
        if (ps->IsAlive()) ListAdd(_awake, ps, ps->_awakeIndex);
    }
}

void RenderWorld::Unregister(Renderer* r) {
    if (r->_world != this) return;
    ListRemove(_renderers, r->_index, [](Renderer* x) -> int& { return x->_index; });
    if (r->kind() == Renderer::Kind::Particles) {
        auto* ps = static_cast<ParticleSystem*>(r);
        ListRemove(_particleSystems, ps->_simIndex, [](ParticleSystem* x) -> int& { return x->_simIndex; });
        ListRemove(_awake, ps->_awakeIndex, [](ParticleSystem* x) -> int& { return x->_awakeIndex; });
    }
    ListRemove(_watched, r->_watchIndex, [](Renderer* x) -> int& { return x->_watchIndex; });
    r->_world = nullptr;
    Hide(r);
}

void RenderWorld::Watch(Renderer* r) {
    if (r->_world == this) ListAdd(_watched, r, r->_watchIndex);
}

void RenderWorld::Unwatch(Renderer* r) {
    if (r->_world != this) return;
    ListRemove(_watched, r->_watchIndex, [](Renderer* x) -> int& { return x->_watchIndex; });
    Hide(r);
}

// Clears the flag at once but queues the callback for the next Render phase. A watched renderer
// disabled and enabled again between frames thus reports invisible first and, if a camera sees it
// in that frame, visible afterwards.
void RenderWorld::Hide(Renderer* r) {
    if (!r->_isVisible) return;
    r->_isVisible = false;
    if (r->gameObject()->IsAlive()) _pending.push_back({Ref<GameObject>(r->gameObject()), false});
}

void RenderWorld::Wake(ParticleSystem* ps) {
    if (ps->renderWorld() == this) ListAdd(_awake, ps, ps->_awakeIndex);
}

void RenderWorld::Register(VisibilityGroup* g) {
    if (g->_world && g->_world != this) g->_world->Unregister(g);
    g->_world = this;
    // The old stamp may come from another world's frame count; 0 matches no rendered frame.
    g->_seenFrame = 0;
    ListAdd(_groups, g, g->_index);
}

void RenderWorld::Unregister(VisibilityGroup* g) {
    if (g->_world != this) return;
    ListRemove(_groups, g->_index, [](VisibilityGroup* x) -> int& { return x->_index; });
    g->_world = nullptr;
}

void RenderWorld::Register(Light* l) {
    l->_world = this;
    ListAdd(_lights, l, l->_index);
}

void RenderWorld::Unregister(Light* l) {
    if (l->_world != this) return;
    ListRemove(_lights, l->_index, [](Light* x) -> int& { return x->_index; });
    l->_world = nullptr;
}

void RenderWorld::Register(Camera* c) {
    c->_world = this;
    if (c->_serial == 0) c->_serial = _nextSerial++;
    ListAdd(_cameras, c, c->_index);
}

void RenderWorld::Unregister(Camera* c) {
    if (c->_world != this) return;
    ListRemove(_cameras, c->_index, [](Camera* x) -> int& { return x->_index; });
    c->_world = nullptr;
}

// Serials are compared because swap-remove can reorder _cameras. The lowest serial among cameras
// tagged MainCamera wins, else the lowest of all; with no cameras the result is null.
Camera* RenderWorld::mainCamera() const {
    Camera* tagged = nullptr;
    Camera* first = nullptr;
    for (Camera* c : _cameras) {
        if (!first || c->_serial < first->_serial) first = c;
        if (c->CompareTag("MainCamera") && (!tagged || c->_serial < tagged->_serial)) tagged = c;
    }
    return tagged ? tagged : first;
}

const Material& RenderWorld::ResolveMaterial(const Renderer& renderer, int slot) const {
    const auto& list = renderer.sharedMaterials();
    // A negative slot, one past the end and an empty one all fall through to the default, so a
    // renderer without materials can still be drawn.
    if (slot >= 0 && static_cast<size_t>(slot) < list.size() && list[static_cast<size_t>(slot)])
        return *list[static_cast<size_t>(slot)];
    return *_defaults[static_cast<size_t>(renderer.kind())];
}

// --- frame ------------------------------------------------------------------------

void RenderWorld::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Render) return;
    // Raised before anything is stamped, so the first frame is 1 and an initial _seenFrame of 0
    // does not count as seen.
    ++_frame;
    Simulate();
    if (!_pending.empty()) {
        // Swapped out so that callbacks which hide more renderers append to _pending, not to the
        // list Notify is walking; those wait for the next frame.
        _delivering.swap(_pending);
        Notify(_delivering);
    }

    // Returning here also skips the watched comparison: with nothing culled, it would turn the
    // visible renderers invisible.
    if (screenCovered()) {
        _backend->BeginFrame(*this);
        _backend->EndFrame(*this);
        return;
    }

    // A copy is sorted because each camera's _index must keep matching its place in _cameras.
    // Equal depths fall back to serial, which keeps the order repeatable.
    _cameraOrder.assign(_cameras.begin(), _cameras.end());
    std::sort(_cameraOrder.begin(), _cameraOrder.end(), [](const Camera* a, const Camera* b) {
        return a->depth != b->depth ? a->depth < b->depth : a->serial() < b->serial();
    });
    _backend->BeginFrame(*this);
    for (Camera* c : _cameraOrder)
        _backend->Render(*this, *c);
    _backend->EndFrame(*this);

    // Groups are settled before Notify, so callbacks run when group state is already this frame's.
    SettleGroups();
    _changes.clear();
    // Flips are collected here and delivered after the loop, since a callback may watch or unwatch
    // and so alter _watched.
    for (Renderer* r : _watched) {
        bool seen = r->_seenFrame == _frame;
        if (seen == r->_isVisible) continue;
        r->_isVisible = seen;
        _changes.push_back({Ref<GameObject>(r->gameObject()), seen});
    }
    if (!_changes.empty()) Notify(_changes);
}

void RenderWorld::SettleGroups() {
    for (VisibilityGroup* g : _groups) {
        if (g->_seenFrame != _frame) // a drawing backend marked members without looking at groups
            for (const Ref<Renderer>& m : g->_members)
                if (const Renderer* r = m.Get(); r && r->_world == this && r->_seenFrame == _frame) {
                    g->_seenFrame = _frame;
                    break;
                }
        g->_seen = g->_seenFrame == _frame;
    }
}

void RenderWorld::Simulate() {
    float scaled = Time::deltaTime(), unscaled = Time::unscaledDeltaTime();
    for (size_t i = 0; i < _awake.size();) {
        ParticleSystem* ps = _awake[i];
        ps->Simulate((ps->main.useUnscaledTime ? unscaled : scaled) * ps->main.simulationSpeed);
        if (ps->IsAlive())
            ++i;
        else // the last one moves here and is stepped next
            ListRemove(_awake, ps->_awakeIndex, [](ParticleSystem* x) -> int& { return x->_awakeIndex; });
    }
}

void RenderWorld::Notify(std::vector<VisibilityChange>& changes) {
    for (size_t i = 0; i < changes.size(); ++i) {
        GameObject* go = changes[i].object.Get();
        if (!go) continue;
        bool visible = changes[i].visible;
        // By index: a callback may add components.
        const auto& comps = go->components();
        for (size_t k = 0; k < comps.size(); ++k) {
            Component* c = comps[k].get();
            if (!c->IsAlive()) continue;
            if (visible)
                c->OnBecameVisible();
            else
                c->OnBecameInvisible();
        }
    }
    changes.clear();
}

namespace {

// Items with the same material, then the same geometry, end up side by side. Pointers go through
// std::less, which guarantees a total order where plain < does not. Serial and slot settle the
// remaining ties, so the merge path and the full sort agree.
bool OpaqueBefore(const RenderItem& a, const RenderItem& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.material != b.material) return std::less<const void*>()(a.material, b.material);
    if (a.geometry != b.geometry) return std::less<const void*>()(a.geometry, b.geometry);
    if (a.submesh != b.submesh) return a.submesh < b.submesh;
    if (a.serial != b.serial) return a.serial < b.serial;
    return a.materialIndex < b.materialIndex;
}

} // namespace

void RenderWorld::SortOpaque(std::vector<RenderItem>& items) {
    // The order depends on nothing that moves (no depth), so from one frame to the
    // next it barely changes: items are first put in the places their renderers had
    // in the last sorted list, which leaves them sorted unless a material or mesh
    // changed; newcomers are sorted on their own and merged in. When the old places
    // do not give a sorted list, a full sort runs: the result is always the same.
    const size_t n = items.size();
    const uint32_t last = static_cast<uint32_t>(_rankSlots.size());
    _unranked.clear();
    size_t ranked = 0;
    for (size_t i = 0; i < n; ++i) {
        const RenderItem& item = items[i];
        // Ranks belong to list positions, not to renderers: after a swap-remove the moved renderer
        // inherits another's place. That is only a poor guess, which is_sorted catches below.
        const Rank& rank = _ranks[item.rendererIndex];
        // Only a renderer's first slot carries a place. The sort count rejects ranks from older
        // sorts, and the null test stops two items from claiming one place, which would lose one
        // of them.
        if (item.materialIndex == 0 && rank.sort == _sortCount && rank.place < last &&
            _rankSlots[rank.place] == nullptr) {
            _rankSlots[rank.place] = &item;
            ++ranked;
        } else {
            _unranked.push_back(static_cast<uint32_t>(i));
        }
    }
    bool sorted = false;
    if (ranked > 0) {
        _sortScratch.clear();
        // Walking the slots yields last time's order with the gaps squeezed out. If A, B, C were
        // sorted last, B is gone and D is new, scratch becomes A, C, D with ranked = 2. The slots
        // are nulled because they point into items, which is about to be rewritten.
        for (const RenderItem*& slot : _rankSlots)
            if (slot) {
                _sortScratch.push_back(*slot);
                slot = nullptr;
            }
        for (uint32_t i : _unranked)
            _sortScratch.push_back(items[i]);
        const auto mid = _sortScratch.begin() + static_cast<std::ptrdiff_t>(ranked);
        sorted = std::is_sorted(_sortScratch.begin(), mid, OpaqueBefore);
        if (sorted && _unranked.empty()) {
            // Copied, not swapped: the caller's list keeps its own capacity.
            std::copy(_sortScratch.begin(), _sortScratch.end(), items.begin());
        } else if (sorted) {
            std::sort(mid, _sortScratch.end(), OpaqueBefore);
            items.clear(); // its capacity holds n: the merge allocates nothing
            std::merge(_sortScratch.begin(), mid, mid, _sortScratch.end(), std::back_inserter(items),
                       OpaqueBefore);
        }
    }
    // Items is still untouched here, since both branches that rewrite it require sorted to be
    // true.
    if (!sorted) std::sort(items.begin(), items.end(), OpaqueBefore);

    // The places for the next sort.
    ++_sortCount;
    _rankSlots.resize(n); // every slot is empty again
    for (size_t i = 0; i < n; ++i)
        if (items[i].materialIndex == 0)
            _ranks[items[i].rendererIndex] = {static_cast<uint32_t>(i), _sortCount};
}

void RenderWorld::Prefetch(size_t i, size_t count) const {
    // The loops over renderers wait on memory more than they compute: ask early for the
    // renderers ahead (the component's fields and the cull's block), then their transforms.
    if (i + 12 < count) {
        const char* ahead = reinterpret_cast<const char*>(_renderers[i + 12]);
        for (int line = 0; line < 4; ++line) // the renderers' fields span about four lines
            __builtin_prefetch(ahead + 64 * line);
    }
    // This renderer's own fields were requested six iterations ago, when it was twelve ahead, so
    // following its pointers now should rarely stall.
    if (i + 6 < count) {
        const Renderer* r = _renderers[i + 6];
        r->transform()->PrefetchVersion();
        if (r->kind() == Renderer::Kind::Mesh)
            if (const Mesh* m = static_cast<const MeshRenderer*>(r)->mesh.get()) __builtin_prefetch(m);
    }
}

bool RenderWorld::OnLayers(const Renderer& r, uint32_t mask) {
    // A full mask passes without touching the game object. Otherwise layer 3 tests bit 8; the
    // layer must be 0 to 31 for the shift to be defined.
    return mask == ~0u || (mask & (1u << static_cast<uint32_t>(r.gameObject()->layer())));
}

void RenderWorld::MarkSeen(const Camera& camera) {
    const Frustum frustum = Frustum::FromMatrix(camera.projectionMatrix() * camera.worldToCameraMatrix());
    const uint32_t mask = static_cast<uint32_t>(camera.cullingMask);
    auto sees = [&](const Renderer& r) {
        // These have to stay the same tests as in Cull, or visibility would depend on which
        // backend is set.
        return OnLayers(r, mask) && HasSomethingToDraw(r) && frustum.Intersects(r.bounds());
    };
    for (Renderer* r : _watched)
        if (r->_seenFrame != _frame && sees(*r)) r->_seenFrame = _frame;
    for (VisibilityGroup* g : _groups) {
        if (g->_seenFrame == _frame) continue;
        for (const Ref<Renderer>& m : g->_members) {
            Renderer* r = m.Get();
            if (!r || r->_world != this) continue;
            // One seen member settles the group and the rest go untested. A member already stamped
            // this frame counts without another frustum test.
            if (r->_seenFrame == _frame || sees(*r)) {
                r->_seenFrame = _frame;
                g->_seenFrame = _frame;
                break;
            }
        }
    }
}

void RenderWorld::Cull(const Camera& camera, CullResults& out) {
    out.Clear();
    out.camera = &camera;
    out.worldToCamera = camera.worldToCameraMatrix();
    out.projection = camera.projectionMatrix();
    out.viewProjection = out.projection * out.worldToCamera;
    out.frustum = Frustum::FromMatrix(out.viewProjection);
    const Transform* ct = camera.transform();
    Vector3 eye = ct->position(), forward = ct->forward();
    uint32_t mask = static_cast<uint32_t>(camera.cullingMask);

    const size_t count = _renderers.size();
    // Grown before SortOpaque indexes it by rendererIndex; new entries count as unranked.
    if (_ranks.size() < count) _ranks.resize(count);
    for (size_t i = 0; i < count; ++i) {
        if (mask != ~0u && i + 8 < count) __builtin_prefetch(_renderers[i + 8]->gameObject());
        Prefetch(i, count);
        Renderer* r = _renderers[i];
        if (!OnLayers(*r, mask)) continue;
        if (!HasSomethingToDraw(*r)) continue;
        ++out.considered;
        Bounds b = r->bounds();
        if (!out.frustum.Intersects(b)) {
            ++out.culled;
            continue;
        }
        // Stamped before the shadow test, so a ShadowsOnly renderer counts as visible although it
        // yields no draw items.
        r->_seenFrame = _frame;
        if (r->shadowCastingMode == Renderer::ShadowCasting::ShadowsOnly) continue;
        RenderItem item;
        item.renderer = r;
        item.geometry = GeometryOf(*r);
        // Measured along the view direction, not in a straight line: a centre 10 ahead and 5 aside
        // has depth 10.
        item.depth = Vector3::Dot(b.center - eye, forward);
        item.sortingLayer = r->sortingLayerID;
        item.sortingOrder = r->sortingOrder;
        item.serial = r->_serial;
        item.rendererIndex = static_cast<uint32_t>(i);
        // Other kinds go to the transparent list whatever their material says, so sorting layer
        // and order apply to them.
        bool alwaysTransparent = r->kind() != Renderer::Kind::Mesh;
        // With no materials, the single pass draws with the kind's default.
        int slots = Mathf::Max(1, r->materialCount());
        for (int s = 0; s < slots; ++s) {
            item.material = &ResolveMaterial(*r, s);
            item.materialIndex = s;
            item.queue = item.material->renderQueue();
            if (r->kind() == Renderer::Kind::Mesh)
                item.submesh = static_cast<MeshRenderer*>(r)->SubMeshOfSlot(s);
            (alwaysTransparent || item.material->isTransparent() ? out.transparent : out.opaque)
                .push_back(item);
        }
    }

    SortOpaque(out.opaque);
    // Layer and order outrank distance; after queue, larger depth comes first so that nearer items
    // blend over farther ones. Serial and slot fix the order of ties, as std::sort is not stable.
    std::sort(out.transparent.begin(), out.transparent.end(), [](const RenderItem& a, const RenderItem& b) {
        if (a.sortingLayer != b.sortingLayer) return a.sortingLayer < b.sortingLayer;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.depth != b.depth) return a.depth > b.depth;
        if (a.serial != b.serial) return a.serial < b.serial;
        return a.materialIndex < b.materialIndex;
    });
}

} // namespace engine
