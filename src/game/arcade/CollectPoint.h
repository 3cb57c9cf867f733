#pragma once
// A pick-up stack: items arrive on it (a machine's products, the start pile,
// a sell area's coins) and the player takes them off the top while standing
// in its zone.
#include <vector>

#include "game/arcade/CollectableType.h"
#include "platform/core/Event.h"
#include "platform/core/World.h"
#include "platform/math/AnimationCurve.h"

namespace Game::Collectables {
class Collectable;
}

namespace Game {

class CollectPoint : public engine::Component {
public:
    engine::Event<> OnCollected;
    engine::Event<> OnRemoved;
    engine::Event<> OnCollectableRemoved;

    Collectables::CollectableType collectableType = Collectables::CollectableType::Sample;
    engine::AnimationCurve yCurve; // arc height added during the arrival move (over 0..1)
    engine::Transform* stackPoint = nullptr;
    int maxSize = 10;
    bool is3D = true;
    int rowCount = 2;
    int columnCount = 2;
    float offset = 0.05f;
    bool isActive = true; // a locked point hands nothing to the player

    static constexpr float kArriveSeconds = 1.0f;
    static constexpr float kTurnSeconds = 0.65f;

    // Refused when full or already held; otherwise animated in.
    bool AddCollectable(Collectables::Collectable* item);
    // Placed at once; no capacity test.
    void AddCollectableNoTween(Collectables::Collectable* item);
    // The top item; callers test HasCollectable first.
    Collectables::Collectable* GetCollectable();
    bool HasCollectable() const { return _count > 0 && isActive; }
    bool HasSpace() const { return static_cast<int>(_collectables.size()) < maxSize; }
    int CollectableCount() const { return static_cast<int>(_collectables.size()); }
    void UpdateMaxSize(int extra);
    // Held without moving; forgotten by itself when collected.
    bool AddCollectableNoAnim(Collectables::Collectable* item);
    void RemoveCollectable(Collectables::Collectable* item);

    const std::vector<Collectables::Collectable*>& collectables() const { return _collectables; }
    int configuredMaxSize() const { return _maxSize; }

protected:
    void Awake() override;

private:
    bool Holds(const Collectables::Collectable* item) const;
    std::vector<Collectables::Collectable*> _collectables;
    std::vector<std::pair<Collectables::Collectable*, engine::EventToken>> _watched;
    int _count = 0;
    int _maxSize = 10;
};

} // namespace Game
