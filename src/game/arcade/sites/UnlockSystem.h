#pragma once
// Reveals the building sites one at a time in a fixed order: a site shows only
// once the one before it has been built. On a restart the chain rebuilds the
// progress by itself (a site whose record is empty builds at once, which shows
// the next), up to the first unfinished site.
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/World.h"

namespace Game {

class BuildableArea;

class UnlockSystem : public engine::Component {
public:
    std::vector<BuildableArea*> unlockOrder;
    static inline engine::Event<> OnUnlock;
    // The site last revealed; -1 at start-up and once the system is destroyed.
    static inline int unlockIndex = -1;

    void Unlock();

protected:
    void Awake() override;
    // Hides the buildings of the sites not built yet. They have woken and started with
    // the scene (their saved levels are loaded); a site shows its building when built.
    void Start() override;
    void OnDestroy() override;

private:
    engine::EventToken _created;
};

} // namespace Game
