#pragma once
// Raises onClick when a press that began on it is released over it (and no
// drag took the press away) while it is interactable.
#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;

    void OnPointerClick(PointerEventData& data) override;
};

} // namespace engine
