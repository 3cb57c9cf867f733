#pragma once
// A hint outside the guide's order: it points at a building site while the
// site waits to be built and switches itself off for good once it is.
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

namespace Game {

class BuildableArea;

class BandTutorial : public engine::Component {
public:
    BuildableArea* buildableArea = nullptr;

    void TurnOff();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ref<BuildableArea> _site;
    engine::EventToken _unlocked;
};

} // namespace Game
