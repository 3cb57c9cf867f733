#pragma once
// One step of the factory's first-visit guide: a hint (arrow, floor ring,
// label) over one factory object. While shown it listens to that object's
// event and, when the player has done the thing it points at, announces that
// the step is finished. A hidden step listens to nothing.
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

namespace Game {

class ArcadeTutorial : public engine::Component {
public:
    // Raised by the shown step when its object's event fires.
    static inline engine::Event<> OnTutorialFinished;

    // Switches the step's own object on and starts listening.
    virtual void OnShow();
    // Switches the step's own object off and stops listening.
    virtual void OnHide();
    // The watched thing happened: announce it and stop listening.
    void Unlock();

    bool isShown() const { return static_cast<bool>(_token); }

protected:
    // The watched object (null when nothing is watched) and its event that completes the step.
    virtual engine::Component* WatchedObject() const = 0;
    virtual engine::Event<>* WatchedEvent() const = 0;
    void OnDestroy() override;

private:
    void StopWatching();
    engine::Ref<engine::Component> _owner; // the event lives in it
    engine::Event<>* _watching = nullptr;
    engine::EventToken _token;
};

} // namespace Game
