/*
 * Turns pointer contact with a slot into static events and colours the slot by the fight's result.
 * The events are shared by all slots, so the enter event passes the lane and slot along, and both
 * handlers ignore pointers other than the one dragging a card.
 */
#include "game/battle/CardBase.h"

#include "game/battle/CardPlacement.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/PointerEventData.h"

namespace Game {

void CardBase::Start() {
    if (!slotRenderer) slotRenderer = GetComponent<engine::MeshRenderer>();
}

void CardBase::HighlightBase(int result, float delay) {
    const engine::Color color = result > 0 ? successColor : result == 0 ? drawColor : failColor;
    // The colour is fixed at the call; the renderer is looked at when the delay ends.
    engine::Tweens::DelayedCall(delay, [this, color] {
        if (!slotRenderer) return;
        auto material = slotRenderer->material(); // the slot's own instance
        material->SetColor("_HColor", color);
        material->SetColor("_SColor", color);
        material->SetColor(color);
    }).SetTarget(this);
}

engine::Color CardBase::highlight() const {
    // Clear stands for a slot not lit yet: it has no material of its own until material() is asked
    // for one, as HighlightBase does.
    if (!slotRenderer || !slotRenderer->HasOwnMaterial()) return engine::Color::clear();
    return slotRenderer->sharedMaterial()->GetColor("_HColor");
}

void CardBase::OnPointerEnter(engine::PointerEventData& data) {
    // Only the finger that drags a card offers slots; another finger resting on a slot does not.
    if (data.pointerId != CardPlacement::DraggingPointer()) return;
    OnEnteredCardBase.Raise(cardPosition ? cardPosition : transform(), laneController, this);
}

void CardBase::OnPointerExit(engine::PointerEventData& data) {
    if (data.pointerId != CardPlacement::DraggingPointer()) return;
    OnExitCardBase.Raise();
}

} // namespace Game
