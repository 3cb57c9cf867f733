/*
 * Switches one strip node between its three looks. The Set methods write the state of all the
 * content parts, not just their own, so a node can be reused for another level without leftovers.
 * They also clear the pin, so ActivatePin has to come after them.
 */
#include "game/battle/BossUIItem.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Game {

namespace {

template <class T> void Show(T* part, bool shown) {
    if (part) part->gameObject()->SetActive(shown);
}
// Taken for bossText, which is a GameObject already rather than a component on one.
void Show(engine::GameObject* part, bool shown) {
    if (part) part->SetActive(shown);
}

} // namespace

void BossUIItem::SetBossLevel(std::shared_ptr<engine::Sprite> levelBossIcon) {
    _kind = Kind::Boss;
    Show(levelText, false);
    if (icon) icon->SetSprite(std::move(levelBossIcon));
    Show(icon, true);
    Show(bossText, true);
    Show(diamondIcon, false);
    DeactivatePin();
}

void BossUIItem::SetDiamondLevel() {
    _kind = Kind::Diamond;
    Show(levelText, false);
    Show(icon, false);
    Show(diamondIcon, true);
    Show(bossText, false);
    DeactivatePin();
}

void BossUIItem::SetDefaultLevel(int currentLevelCount) {
    _kind = Kind::Default;
    // Only this look writes _level, so a boss or diamond node keeps the number it had before.
    _level = currentLevelCount;
    if (levelText) levelText->SetText(std::to_string(currentLevelCount));
    Show(levelText, true);
    Show(bossText, false);
    Show(icon, false);
    Show(diamondIcon, false);
    DeactivatePin();
}

void BossUIItem::ActivatePin() {
    _pinned = true;
    if (pin) pin->SetEnabled(true);
    if (shine) shine->SetEnabled(true);
}

void BossUIItem::DeactivatePin() {
    _pinned = false;
    if (pin) pin->SetEnabled(false);
    if (shine) shine->SetEnabled(false);
}

} // namespace Game
