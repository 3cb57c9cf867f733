#pragma once
// A guide step that completes when a building site is built. A site already
// built when the step comes up (built ahead of the guide, or before a
// restart) completes it at once: that action cannot be done again.
#include "game/arcade/guides/ArcadeTutorial.h"
#include "game/arcade/sites/BuildableArea.h"

namespace Game {

class ArcadeUnlockTutorial : public ArcadeTutorial {
public:
    BuildableArea* buildableArea = nullptr;

    void OnShow() override {
        ArcadeTutorial::OnShow();
        if (buildableArea && buildableArea->isCreated) Unlock();
    }

protected:
    engine::Component* WatchedObject() const override { return buildableArea; }
    engine::Event<>* WatchedEvent() const override {
        return buildableArea ? &buildableArea->OnUnlock : nullptr;
    }
};

} // namespace Game
