#pragma once
// A plain fight button over the gameplay view, shown while the finish says the
// fight may start; pressing it starts the fight. It stands in until the
// gameplay panel shows its own fight button.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"

namespace engine {
class Canvas;
class GameObject;
} // namespace engine

namespace Game::UI::Panels {

class FightButtonStandIn : public engine::Component {
public:
    static FightButtonStandIn* Create(engine::Canvas* canvas);

    engine::Button* button = nullptr;
    bool isShown() const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Button> _button;
    engine::EventToken _statusToken, _clickToken;
};

} // namespace Game::UI::Panels
