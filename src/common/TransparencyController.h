#pragma once
// Scenery that turns see-through once the runner has passed close by it, so it
// never hides the runner from the camera behind.
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace engine {
class Material;
class Renderer;
class TextLabel;
class Transform;
} // namespace engine

namespace Game {

class TransparencyController : public engine::Component {
public:
    static constexpr float kNearDistance = 5.0f;
    static constexpr float kBehindDistance = 2.0f;
    // What is left of a label's opacity once the object is see-through.
    static constexpr float kLabelAlpha = 0.3f;

    struct MaterialChange {
        engine::Renderer* renderer = nullptr;
        std::shared_ptr<engine::Material> material;
    };
    std::vector<MaterialChange> materialChanges;
    // Labels on the object, faded with it (text has no material to switch).
    std::vector<engine::TextLabel*> labels;
    // Set when the object is built: the run's start and the runner of the current run.
    engine::Event<>* gameplayStarted = nullptr;
    std::function<engine::Transform*()> currentRunner;

    // Stops following, gives every listed renderer its see-through material and fades the labels.
    void MakeObjectTransparent();
    bool isFollowing() const { return _follow; }
    bool isTransparent() const { return _isDeactivated; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Transform> _target;
    bool _follow = false;
    bool _isDeactivated = false;
    engine::EventToken _startedToken;
};

} // namespace Game
