#pragma once
// Base of everything a scene owns. Destroying an object marks it dead at once
// (every Ref to it reads empty) and frees it at the end of the frame.
#include <memory>
#include <string>

namespace engine {

struct LifeToken {
    bool alive = true;
};

class GameObject;
class Component;

class Object {
public:
    Object() : _life(std::make_shared<LifeToken>()) {}
    virtual ~Object() { _life->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    bool IsAlive() const { return _life->alive; }
    const std::shared_ptr<LifeToken>& life() const { return _life; }

    // Deferred destruction of a game object (with its children) or a component.
    static void Destroy(GameObject* object, float delaySeconds = 0.0f);
    static void Destroy(Component* component);

protected:
    void MarkDead() { _life->alive = false; }

private:
    std::shared_ptr<LifeToken> _life;
};

} // namespace engine
