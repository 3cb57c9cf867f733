#pragma once
// The board above a building site or a sell area: one entry per requested kind
// with its icon and count, grown while the player stands on the area. The icon
// dictionary is shared by every board of the factory, so an icon changed for
// one (a machine's new level) shows on every board filled later.
#include <functional>
#include <memory>
#include <vector>

#include "game/arcade/CollectableType.h"
#include "game/arcade/sites/InGameResourceItem.h"
#include "game/arcade/sites/RequestedItem.h"
#include "platform/core/World.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Vector3.h"

namespace Game {

using ItemDictionary = Collectables::PerKind<ItemSprite>;
using ItemNeededCounts = Collectables::PerKind<int>;

class GenericInGameResourceUI : public engine::Component {
public:
    // Makes one entry object under the layout.
    using ItemTemplate = std::function<InGameResourceItem*(engine::Transform* layout)>;

    engine::GameObject* hiddenParent = nullptr; // switched off with the board
    engine::Transform* layout = nullptr;        // where entries are placed
    ItemTemplate itemTemplate;
    float spacing = 1.0f;                                // between entry centres along the layout's x
    std::shared_ptr<ItemDictionary> inGameResourceItems; // shared by all boards
    ItemSprite goldenSprite;
    bool isStatic = false;
    bool showsPrices = false; // entries read "+N" (a sell area's prices)
    engine::AnimationCurve scaleCurve;

    static constexpr float kGrowScale = 1.5f;
    static constexpr float kScaleSeconds = 0.5f;

    // One entry per request (two requests of one kind are not allowed), then CreateList().
    void SetItems(const std::vector<RequestedItem>& requestedItems);
    void CreateList();
    void RemoveItem(Collectables::CollectableType kind) { RemoveItem(kind, 1); }
    void RemoveItem(Collectables::CollectableType kind, int amount);
    void UpdateCard(int value) { UpdateKind(Collectables::CollectableType::Card, value); }
    void UpdateModel(int value) { UpdateKind(Collectables::CollectableType::Monster, value); }
    void UpdateMerge(int value) { UpdateKind(Collectables::CollectableType::CardMerged, value); }
    void UpdateGoldenMerge(int value);
    void Show();
    void Hide(bool isStaticHide);
    void TurnOff();
    void TurnOn();

    // The entry of a kind, or nullptr.
    InGameResourceItem* Entry(Collectables::CollectableType kind) const { return _items[kind]; }
    int EntryCount() const;
    const ItemNeededCounts& inGameResourceItemCounts() const { return _counts; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void UpdateKind(Collectables::CollectableType kind, int value);
    ItemSprite SpriteOf(Collectables::CollectableType kind) const;
    void DestroyEntries();
    void Arrange();

    ItemNeededCounts _counts;
    Collectables::PerKind<bool> _listed;
    std::vector<Collectables::CollectableType> _order; // entries in the order they were listed
    Collectables::PerKind<InGameResourceItem*> _items{};
    engine::Vector3 _startScale{1.0f, 1.0f, 1.0f};
};

} // namespace Game
