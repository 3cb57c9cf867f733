/*
 * Keeps a row of entries in step with a bill and scales the whole board when the player comes and
 * goes. SetItems records counts and order, CreateList builds the entries from them, and Arrange
 * spaces them out again whenever one appears or disappears. Counts, listed flags and entry
 * pointers are all indexed by kind, which is why a kind can have only one entry.
 */
#include "game/arcade/sites/GenericInGameResourceUI.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/tween/Tweens.h"

namespace Game {

using Collectables::CollectableType;

// The resting scale is fixed at 1, whatever the transform has. A dictionary is made only if no
// shared one was assigned.
void GenericInGameResourceUI::Awake() {
    _startScale = {1.0f, 1.0f, 1.0f};
    if (!inGameResourceItems) inGameResourceItems = std::make_shared<ItemDictionary>();
}

void GenericInGameResourceUI::OnDestroy() {
    engine::Tweens::Kill(transform());
}

ItemSprite GenericInGameResourceUI::SpriteOf(CollectableType kind) const {
    return inGameResourceItems ? (*inGameResourceItems)[kind] : nullptr;
}

void GenericInGameResourceUI::SetItems(const std::vector<RequestedItem>& requestedItems) {
    _counts = {};
    _listed = {};
    _order.clear();
    for (const RequestedItem& r : requestedItems) {
        // The first request of a kind stands; a repeated one is logged and skipped, and its count
        // is not added.
        if (_listed[r.collectableType]) {
            engine::Log::Error(
                engine::Log::Str("Board lists a kind twice: ", Collectables::ToString(r.collectableType)));
            continue;
        }
        _listed[r.collectableType] = true;
        _counts[r.collectableType] = r.needed;
        _order.push_back(r.collectableType);
    }
    CreateList();
}

void GenericInGameResourceUI::DestroyEntries() {
    // The loop takes each pointer by reference so the slot itself is cleared and can't point at a
    // destroyed entry.
    for (InGameResourceItem*& item : _items.values) {
        if (item) engine::Object::Destroy(item->gameObject());
        item = nullptr;
    }
}

void GenericInGameResourceUI::CreateList() {
    DestroyEntries();
    if (!itemTemplate || !layout) return;
    for (CollectableType kind : _order) {
        InGameResourceItem* item = itemTemplate(layout);
        if (!item) continue;
        // Set before SetItem, which writes the label using the prefix.
        item->prefix = showsPrices ? "+" : "";
        item->SetItem(SpriteOf(kind), kind, _counts[kind]);
        _items[kind] = item;
    }
    Arrange();
}

int GenericInGameResourceUI::EntryCount() const {
    return static_cast<int>(std::count_if(_items.values.begin(), _items.values.end(),
                                          [](const InGameResourceItem* i) { return i != nullptr; }));
}

// Entries stand in a row centred on the layout, in the order they were listed.
void GenericInGameResourceUI::Arrange() {
    int n = 0;
    for (CollectableType kind : _order)
        n += _items[kind] != nullptr;
    int i = 0;
    for (CollectableType kind : _order) {
        InGameResourceItem* item = _items[kind];
        if (!item) continue;
        // With spacing 1, three entries stand at -1, 0 and 1, and two at -0.5 and 0.5.
        float x = (static_cast<float>(i) - 0.5f * static_cast<float>(n - 1)) * spacing;
        item->transform()->SetLocalPosition({x, 0.0f, 0.0f});
        ++i;
    }
}

void GenericInGameResourceUI::RemoveItem(CollectableType kind, int amount) {
    InGameResourceItem* item = _items[kind];
    if (!item) return;
    _counts[kind] -= amount;
    if (item->RemoveItem(amount)) return;
    engine::Object::Destroy(item->gameObject());
    // The kind stays in _order; Arrange skips its empty slot and closes the gap.
    _items[kind] = nullptr;
    Arrange();
}

void GenericInGameResourceUI::UpdateKind(CollectableType kind, int value) {
    InGameResourceItem* item = _items[kind];
    if (!item) return;
    // The icon is looked up again because the shared dictionary may have changed since the entry
    // was made.
    item->SetSprite(SpriteOf(kind));
    item->UpdateItemCount(value);
    _counts[kind] = value;
}

// Unlike UpdateKind, this makes the entry if it is missing. A kind listed before returns to its
// old place in the row, and a new one goes last.
void GenericInGameResourceUI::UpdateGoldenMerge(int value) {
    CollectableType kind = CollectableType::GoldenCard;
    if (!_items[kind]) {
        if (!itemTemplate || !layout) return;
        InGameResourceItem* item = itemTemplate(layout);
        if (!item) return;
        item->prefix = showsPrices ? "+" : "";
        item->SetItem(goldenSprite, kind, value);
        _items[kind] = item;
        if (!_listed[kind]) {
            _listed[kind] = true;
            _order.push_back(kind);
        }
        Arrange();
    }
    _items[kind]->UpdateItemCount(value);
    _counts[kind] = value;
}

void GenericInGameResourceUI::Show() {
    // Stops a shrink still running, which would otherwise work against the growth.
    engine::Tweens::Kill(transform());
    if (isStatic) return;
    engine::Tween t = engine::Tweens::ScaleTo(transform(), _startScale * kGrowScale, kScaleSeconds);
    if (scaleCurve.length() > 0) t.SetEase(scaleCurve);
}

void GenericInGameResourceUI::Hide(bool isStaticHide) {
    engine::Tweens::Kill(transform());
    if (isStatic) return;
    // A static hide snaps to the resting scale, while an ordinary one shrinks back over
    // kScaleSeconds.
    if (isStaticHide)
        transform()->SetLocalScale(_startScale);
    else {
        engine::Tween t = engine::Tweens::ScaleTo(transform(), _startScale, kScaleSeconds);
        if (scaleCurve.length() > 0) t.SetEase(scaleCurve);
    }
}

void GenericInGameResourceUI::TurnOff() {
    // Resets the scale and ends its tween first, so the board is not left enlarged when it is
    // turned on again.
    Hide(true);
    if (hiddenParent) hiddenParent->SetActive(false);
}

void GenericInGameResourceUI::TurnOn() {
    if (hiddenParent) hiddenParent->SetActive(true);
    Hide(true);
}

} // namespace Game
