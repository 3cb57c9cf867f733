#pragma once
// New monster kinds open as the level number grows. The order and the pace are
// the remote list "monsterUnlockOrder" ("Gearbot_4,Stitcher_5,..."): a kind and,
// as the entry's last character, the number of levels it takes. Nothing is
// stored: the unlock state follows from the level number at start-up and
// advances in memory after each won level, where the level-end widget fills a
// bar toward the next kind and announces the unlock.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/progression/UnlockableMonster.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"

namespace engine {
class CanvasGroup;
class Image;
class Slider;
class Text;
} // namespace engine

namespace Game {

class GameplayController;
struct MonstersData;

class MonsterUnlocker : public engine::Component {
public:
    struct MonsterUnlockSprite {
        FollowerType type = FollowerType::None;
        std::shared_ptr<engine::Sprite> sprite;
    };

    // The widget (all optional).
    engine::CanvasGroup* canvasGroup = nullptr;
    engine::Slider* slider = nullptr;
    engine::Text* percentText = nullptr;
    engine::Image* fillImage = nullptr;
    engine::Image* backgroundImage = nullptr;
    std::vector<MonsterUnlockSprite> monsterSprites;
    // The hub whose finished runs advance the bar (the game manager's when null).
    GameplayController* gameplayController = nullptr;

    // The unlock order in force, shared with the monster list.
    static inline std::vector<UnlockableMonster> unlockableMonsters;
    // A kind's bar reached 100 %.
    static inline engine::Event<const UnlockableMonster&> OnMonsterUnlock;

    // Reads the remote order, sets the unlock flags from the stored level number and
    // shows the first monster.
    void LoadRemoteConfigValues();
    // Unlocks every kind whose running sum of counts is at most level - 3.
    static void SetUnlockMonsters(std::vector<UnlockableMonster>& monsters, int level);
    // The order's good entries; bad ones are logged and skipped.
    static std::vector<UnlockableMonster> ParseUnlockOrder(std::string_view order);
    // A kind counts as unlocked unless the order lists it as still locked.
    static bool IsUnlocked(FollowerType type);
    // The kind a road card offers for a designed kind: the kind itself once unlocked, else
    // the open base kind of the catalogue nearest to it in cost (the first of equals), so no
    // locked kind is ever offered.
    static FollowerType OfferedKind(FollowerType designed, const MonstersData& catalogue);
    // "已解锁" at 1 or more, else the value as a whole percentage ("25%", "-50%").
    static std::string ProgressLabel(float value);

    // After a finished run: on a win the bar advances toward the next kind.
    void OnGameplayFinished(bool success);

    // The bar's state: the value it moves to, the position derived from the level number,
    // whether the widget is shown, and the kind it fills toward (None when hidden).
    float percent() const { return _percent; }
    int index() const { return _index; }
    bool isShown() const { return _shown; }
    bool isWidgetOn() const { return _widgetOn; }
    FollowerType currentType() const { return _currentType; }
    // The value the bar shows now (it animates toward percent()).
    float shownValue() const { return _shownValue; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    GameplayController* Hub() const;
    std::shared_ptr<engine::Sprite> SpriteOf(FollowerType type) const;
    void SetShown(bool shown);
    void ShowValue(float value);
    bool WasTutorialLevel() const;

    float _percent = 0.0f;
    int _index = 0;
    bool _shown = false;
    bool _widgetOn = true;
    float _shownValue = 0.0f;
    FollowerType _currentType = FollowerType::None;
    engine::Tween _barTween;
    engine::Ref<GameplayController> _hub;
    engine::EventToken _remoteToken, _finishedToken;
};

} // namespace Game
