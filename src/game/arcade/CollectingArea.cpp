/*
 * Lays items out on their sides in a grid that fills the area's box. A tagged collider entering
 * the trigger leads to Take, which gives its item the first free slot, makes it a child of the
 * area and lets Refresh start the move. An item leaves simply by getting another parent; the next
 * Refresh notices and frees its slot. The item list and the occupied flags run in parallel and are
 * sized in Start.
 */
#include "game/arcade/CollectingArea.h"

#include <cmath>

#include "game/arcade/Collectable.h"
#include "game/arcade/CollectableManager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tweens.h"

namespace Game {

using engine::Vector3;

CollectingArea::Index3D CollectingArea::Get3DIndex(int i) const {
    int sx = sizeX > 0 ? sizeX : 1, sz = sizeZ > 0 ? sizeZ : 1;
    // Slots fill along x, then z, then upwards. With sizeX 3 and sizeZ 2, slot 4 is x 1, y 0, z 1
    // and slot 7 is x 1, y 1, z 0.
    return {i % sx, i / (sx * sz), (i / sx) % sz};
}

Vector3 CollectingArea::get3DIndexVector(int i) const {
    Index3D v = Get3DIndex(i);
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

void CollectingArea::Awake() {
    // Measured before Take can add items, because the box takes in the renderers of children too
    // and would grow with the load.
    _collectingAreaBounds = Collectables::RenderBoundsOf(gameObject());
}

void CollectingArea::Start() {
    if (autoSizeOn && Collectables::CollectableManager::Instance) {
        Vector3 b = Collectables::CollectableManager::Instance->GetPredefinedBounds(collectableType).size();
        Vector3 area = _collectingAreaBounds.size();
        // Items lie on their sides, so their height runs across the area and their width along it.
        sizeX = static_cast<int>(std::floor(area.x / (b.y + spaceInBetween)));
        // The result is rounded down to whole items: a depth of 2.1 with width 0.3 and gap 0.1
        // gives 5.25, so 5.
        sizeZ = static_cast<int>(std::floor(area.z / (b.x + spaceInBetween)));
        if (sizeX < 1) sizeX = 1;
        if (sizeZ < 1) sizeZ = 1;
    }
    int n = GetMaxSize();
    _collectables.assign(static_cast<size_t>(n > 0 ? n : 0), nullptr);
    _positionsOccupied.assign(_collectables.size(), false);
}

int CollectingArea::OccupiedCount() const {
    int n = 0;
    for (Collectables::Collectable* c : _collectables)
        n += c ? 1 : 0;
    return n;
}

// Slots of departed items are freed first, then items without a flag are sent to their place. The
// flag means the move has been started, not that the item has landed, and it keeps later calls
// from restarting it.
void CollectingArea::Refresh() {
    for (size_t i = 0; i < _collectables.size(); ++i)
        if (_collectables[i] && _collectables[i]->transform()->parent() != transform()) {
            _collectables[i] = nullptr;
            _positionsOccupied[i] = false;
        }
    for (size_t i = 0; i < _collectables.size(); ++i)
        if (_collectables[i] && !_positionsOccupied[i]) {
            MoveSlot(static_cast<int>(i));
            _positionsOccupied[i] = true;
        }
}

void CollectingArea::MoveSlot(int i) {
    Collectables::Collectable* item = _collectables[static_cast<size_t>(i)];
    engine::Transform* t = item->transform();
    t->SetLocalRotation(engine::Quaternion::AngleAxis(90.0f, Vector3::forward()));
    item->RecalculateBounds();
    Vector3 s = item->bounds.size();
    // Lying on its side, the item's own box turns: its height runs along x.
    s = {s.y, s.x, s.z};
    Vector3 e = s * 0.5f;
    Vector3 a = _collectingAreaBounds.extents;
    float g = spaceInBetween;
    Index3D idx = Get3DIndex(i);
    // Offsets start at the low corner of the area. With half-width 1, centre 0, item size 0.4 and
    // gap 0.1, column 2 lies at 0.1 + 0.2 - 1 + 0.5 * 2 = 0.3. Height has no leading gap, so the
    // bottom layer starts at the box's lower face.
    Vector3 target{g + e.x - a.x + (s.x + g) * static_cast<float>(idx.x) + _collectingAreaBounds.center.x,
                   e.y - a.y + (s.y + g) * static_cast<float>(idx.y) + _collectingAreaBounds.center.y,
                   g + e.z - a.z + (s.z + g) * static_cast<float>(idx.z) + _collectingAreaBounds.center.z};
    item->localPosition = target;
    // Larger areas move items more slowly: a base of 0.3 with 20 slots gives 0.3 * (3 + 1) = 1.2,
    // or 0.4 for each axis.
    float duration = itemMoveDuration * (static_cast<float>(GetMaxSize()) * 0.15f + 1.0f);
    float third = duration / 3.0f;
    engine::Sequence seq = engine::Tweens::Sequence();
    seq.Append(engine::Tweens::LocalMoveYTo(t, target.y, third))
        .Append(engine::Tweens::LocalMoveZTo(t, target.z, third))
        .Append(engine::Tweens::LocalMoveXTo(t, target.x, third));
    // Stored so that the next holder's PlaceCollectableOn can kill the move before it takes the
    // item over.
    item->placementSequence = seq;
}

bool CollectingArea::Take(Collectables::Collectable* item) {
    if (!item) return false;
    Refresh();
    for (size_t i = 0; i < _collectables.size(); ++i)
        if (!_collectables[i]) {
            _collectables[i] = item;
            // The parent must change before the second Refresh, which would otherwise treat the
            // new item as departed and clear its slot.
            item->PlaceCollectableOn(this);
            Refresh();
            return true;
        }
    return false;
}

void CollectingArea::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->CompareTag(Collectable)) return;
    if (auto* item = other->GetComponentInParent<Collectables::Collectable>()) Take(item);
}

} // namespace Game
