#pragma once
// An area that hears the trigger contacts of its child colliders (through
// BuildableAreaTrigger) rather than of a collider of its own.
namespace engine {
class Collider;
}

namespace Game {

class ITriggerReciever {
public:
    virtual ~ITriggerReciever() = default;
    virtual void TriggerEnter(engine::Collider* other) = 0;
    virtual void TriggerExit(engine::Collider* other) = 0;
};

} // namespace Game
