#pragma once
// A factory item template: builds one item object (with its Collectable
// component) under a parent. Content makes these from the factory layout.
#include <functional>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace Game::Collectables {

using CollectableTemplate = std::function<engine::GameObject*(engine::Transform* parent)>;

} // namespace Game::Collectables
