#pragma once
// A level area: a spot on the floor where the player pays the next level of
// what it upgrades, coin by coin, over as many visits as needed. Its
// UpgradeSave record holds the amount still owed per level; an entry paid down
// to 0 stays 0, so a restart resumes at the first unpaid entry. While the
// player stands on it, one coin goes every 0.05 s plus a bulk draw by the
// amount owed (50 from 201, 10 from 101, 5 from 51, 3 from 11).
#include <memory>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/World.h"
#include "platform/math/AnimationCurve.h"

namespace engine {
class Collider;
class Mesh;
class MeshRenderer;
class TextLabel;
} // namespace engine

namespace Game::Collectables {
class Collectable;
}

namespace Game {

class ArcadePlayerCarrier;
class UpgradeSave;

class UpgradeArea : public engine::Component {
public:
    // The level reached so far (-1 before the first purchase), raised at start and after
    // each level; the last level once everything is paid.
    engine::Event<int> OnUpgrade;
    // Raised after every coin of a level still owed.
    engine::Event<> OnUpgradeUpdate;
    static inline engine::Event<> OnPlayerNeedMoney;

    static constexpr float kFirstSeconds = 0.5f;
    static constexpr float kCoinSeconds = 0.05f;
    static constexpr float kNextLevelSeconds = 1.0f;
    static constexpr float kLandSeconds = 0.5f;

    engine::AnimationCurve collectYCurve;     // the landing coin's arc (height over the move)
    engine::AnimationCurve collectScaleCurve; // the landing coin's shrink
    engine::TextLabel* moneyText = nullptr;   // the amount still owed
    engine::MeshRenderer* icon = nullptr;     // the level being bought
    UpgradeSave* upgradeSave = nullptr;
    engine::Transform* sellPoint = nullptr;           // where coins land
    std::vector<std::shared_ptr<engine::Mesh>> icons; // one per level
    bool useIcons = true;
    bool isMonsterUpgrade = false;
    int needed = 0;

    void UpdateUpgrade();
    // The bulk payment of one tick: how much is drawn at once for an amount owed.
    static int ExtraMoneyFor(int owed);
    void GetExtraMoney();
    void GetItem(Collectables::Collectable* coin);
    // The level announced once everything is paid.
    int LastLevel() const;
    int index() const { return _index; }
    bool isActive() const { return _isActive; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

private:
    void Tick();
    void Finish();
    void ShowNeeded();
    void SaveRecord();

    bool _isActive = false;
    float _time = 0.0f;
    ArcadePlayerCarrier* _playerCarrier = nullptr;
    int _index = 0;
    int _shownNeeded = -1;
};

} // namespace Game
