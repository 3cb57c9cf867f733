#pragma once
// A building site: an outlined patch of floor with a board listing what it still
// needs. While the player stands on it, it takes one unit at a time from the
// player's stack and money (large money bills shrink faster by bulk draws), the
// board counts down, and when every need is met the site hides and its building
// grows into place. The remaining needs are its BuildableAreaSave record.
#include <vector>

#include "game/arcade/sites/ITriggerReciever.h"
#include "game/arcade/sites/RequestedItem.h"
#include "platform/core/Event.h"
#include "platform/core/World.h"
#include "platform/math/AnimationCurve.h"

namespace Game::Collectables {
class Collectable;
}

namespace Game {

class ArcadePlayerCarrier;
class BuildableAreaSave;
class GenericInGameResourceUI;

class BuildableArea : public engine::Component, public ITriggerReciever {
public:
    using RequestedItem = Game::RequestedItem;

    static inline engine::Event<> OnPlayerNeedMoney;
    static inline engine::Event<> OnCreateBuilding;
    engine::Event<> OnUnlock;

    static constexpr float kFirstSeconds = 0.4f;      // from stepping on to the first unit
    static constexpr float kRepeatSeconds = 0.03f;    // between units
    static constexpr float kBuildDelaySeconds = 0.1f; // real time from the last unit to the building
    static constexpr float kLandSeconds = 0.5f;

    engine::GameObject* targetBuilding = nullptr; // hidden until built
    engine::Transform* quad = nullptr;            // where delivered units fly to
    BuildableAreaSave* buildableAreaSave = nullptr;
    GenericInGameResourceUI* inGameResourceUI = nullptr;
    float targetOpenScaleDuration = 0.6f;
    engine::AnimationCurve targetOpenScaleCurve;
    engine::AnimationCurve collectYCurve;     // three keys; the middle one is set per unit
    engine::AnimationCurve collectScaleCurve; // ease of a landing unit's shrink
    bool isCreated = false;

    void TriggerEnter(engine::Collider* other) override;
    void TriggerExit(engine::Collider* other) override;
    // One delivery tick (the list walked from its last entry to its first).
    void CheckItems(bool isAwakeCall);
    // Counts the unit just taken and draws bulk money for big bills.
    void GetExtraMoney(RequestedItem& requestedItem, Collectables::Collectable* item);
    // Flies a delivered unit onto the site and returns it to its pool.
    void GetItem(Collectables::Collectable* item);
    // Shows the building (at once when called at start-up on a site built before).
    void CreateBuilding(bool isAwakeCall);

    std::vector<RequestedItem>& requestedItems();
    bool isActive() const { return _isActive; }
    // Units flown onto the site so far (every coin and item taken singly).
    int unitsTaken() const { return _unitsTaken; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Finish();

    bool _isActive = false;
    float _time = 0.0f;
    ArcadePlayerCarrier* _playerCarrier = nullptr;
    bool _finishing = false;
    int _unitsTaken = 0;
    std::vector<RequestedItem> _none;
};

} // namespace Game
