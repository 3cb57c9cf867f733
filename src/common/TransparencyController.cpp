/*
 * Waits for the runner to pass, then switches the object to its see-through look once. The run's
 * start event picks the runner and turns following on; Update checks the distance until the switch
 * happens, and nothing here restores the opaque look.
 */
#include "common/TransparencyController.h"

#include <algorithm>
#include <vector>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextLabel.h"

namespace Game {

void TransparencyController::Awake() {
    if (!gameplayStarted) return;
    _startedToken = gameplayStarted->Subscribe([this] {
        _target = engine::Ref<engine::Transform>(currentRunner ? currentRunner() : nullptr);
        _follow = _target.Get() != nullptr;
    });
}

void TransparencyController::OnDestroy() {
    if (gameplayStarted) gameplayStarted->Unsubscribe(_startedToken);
}

void TransparencyController::Update() {
    if (!_follow || engine::Time::frameCount() % 3 != 0) return;
    engine::Transform* runner = _target.Get();
    if (!runner) return;
    const engine::Vector3 d = transform()->position() - runner->position();
    // d points from runner to object, so a negative dot product means the runner is ahead. Three
    // units straight behind passes both tests: length 3 is under 5 and -3 is below -2.
    if (d.magnitude() < kNearDistance && engine::Vector3::Dot(d, runner->forward()) < -kBehindDistance)
        MakeObjectTransparent();
}

void TransparencyController::MakeObjectTransparent() {
    _follow = false;
    // A later run may turn following on again; this stops the labels from fading twice.
    if (_isDeactivated) return;
    _isDeactivated = true;
    for (const MaterialChange& c : materialChanges)
        if (c.renderer && c.material) // every slot: a model may draw in several materials
            c.renderer->SetSharedMaterials(std::vector<std::shared_ptr<engine::Material>>(
                static_cast<size_t>(std::max(1, c.renderer->materialCount())), c.material));
    for (engine::TextLabel* label : labels) {
        if (!label) continue;
        label->color.a *= kLabelAlpha;
        label->outlineColor.a *= kLabelAlpha;
    }
}

} // namespace Game
