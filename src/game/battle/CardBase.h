#pragma once
// One card slot of a battle lane. The pointer entering its collider offers the
// slot to the card being dragged; leaving it takes the offer back. After the
// fight the slot lights up in the lane's result colour.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/math/Color.h"
#include "platform/ui/PointerHandlers.h"

namespace engine {
class Renderer;
class Transform;
} // namespace engine

namespace Game {

class BattleLaneController;
class CardController;

class CardBase : public engine::Component,
                 public engine::IPointerEnterHandler,
                 public engine::IPointerExitHandler {
public:
    // The pointer entered a slot: where a card lies on it, its lane and the slot.
    static inline engine::Event<engine::Transform*, BattleLaneController*, CardBase*> OnEnteredCardBase;
    // The pointer left a slot.
    static inline engine::Event<> OnExitCardBase;

    engine::Transform* cardPosition = nullptr;
    BattleLaneController* laneController = nullptr;
    engine::Color successColor{0.3f, 0.9f, 0.35f, 1.0f};
    engine::Color drawColor{0.95f, 0.8f, 0.25f, 1.0f};
    engine::Color failColor{0.95f, 0.3f, 0.3f, 1.0f};
    // The slot's surface (taken from the slot's object when the template leaves it empty).
    engine::Renderer* slotRenderer = nullptr;
    // The card placed on the slot; written by the lane.
    CardController* cardHeld = nullptr;

    bool IsHoldingCard() const { return cardHeld != nullptr; }
    // After `delay` seconds the slot shows the success (result > 0), draw (0) or fail colour.
    void HighlightBase(int result, float delay);
    // The colour the slot shows now (its material's "_HColor").
    engine::Color highlight() const;

    void OnPointerEnter(engine::PointerEventData& data) override;
    void OnPointerExit(engine::PointerEventData& data) override;

protected:
    void Start() override;
};

} // namespace Game
