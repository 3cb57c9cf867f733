/*
 * Equips a waking stage with pooled money piles and a frozen road mesh, and returns them when the
 * level-destroyed event is raised. Awake subscribes, places the piles and then binds the mesh
 * unless the stage is a turn, so the pool pointers must be set by then. Release returns the parts
 * and unsubscribes; OnDestroy only unsubscribes, which covers a stage removed without that event.
 * T does the reverse of placing piles: it turns them into records.
 */
#include "game/flow/Stage.h"

#include <cmath>

#include "common/CollectableController.h"
#include "common/CollectableControllerPool.h"
#include "game/flow/LevelController.h"
#include "game/runner/SplineMeshPool.h"
#include "platform/core/Log.h"
#include "platform/spline/SplineMesh.h"

namespace Game {

using engine::Log;

engine::SplineComputer* Stage::spline() const {
    return GetComponent<engine::SplineComputer>();
}

void Stage::Awake() {
    _destroyedToken = LevelController::OnLevelDestroyed.Subscribe([this] { Release(); });
    CreateCollectables();
    if (!isTurn) BindRoadMesh();
}

void Stage::CreateCollectables() {
    if (collectableData.empty()) return;
    if (!collectablePool) {
        Log::Error(Log::Str("Stage ", ID, " has no collectable pool"));
        return;
    }
    _collectables.reserve(_collectables.size() + collectableData.size());
    for (const CollectableData& data : collectableData) {
        CollectableController* c = collectablePool->GetObjectFromPool();
        // A null from the pool drops this pile only; the remaining records are still placed.
        if (!c) continue;
        engine::Transform* t = c->transform();
        t->SetParent(transform());
        t->SetLocalPosition(data.position);
        t->SetRotation(engine::Quaternion::Euler(data.rotation));
        t->SetLocalScale(engine::Vector3::one() * data.scale);
        c->amount = data.amount;
        c->ResetData();
        _collectables.push_back(c);
    }
}

void Stage::T() {
    auto normalized = [](float d) {
        // fmod keeps the sign of its input, so negative results are shifted up: -90 becomes 270,
        // and 450 becomes 90.
        d = std::fmod(d, 360.0f);
        return d < 0.0f ? d + 360.0f : d;
    };
    collectableData.clear();
    std::vector<CollectableController*> found;
    gameObject()->GetComponentsInChildren(found, true);
    for (CollectableController* c : found) {
        // Keys stay in the template as real objects, while piles with no amount are removed
        // without leaving a record.
        if (c->isKey) continue;
        engine::Transform* t = c->transform();
        if (c->amount > 0) {
            engine::Vector3 e = t->localEulerAngles();
            // Only the x scale is recorded, because CreateCollectables applies one factor to all
            // three axes.
            collectableData.push_back({t->localPosition(),
                                       {normalized(e.x), normalized(e.y), normalized(e.z)},
                                       t->localScale().x,
                                       c->amount});
        }
        engine::Object::Destroy(c->gameObject());
    }
    std::vector<engine::SplineMesh*> roads;
    gameObject()->GetComponentsInChildren(roads, true);
    // A road mesh on the stage's own object is spared, since destroying that object would take the
    // whole stage with it.
    for (engine::SplineMesh* road : roads)
        if (road->gameObject() != gameObject()) engine::Object::Destroy(road->gameObject());
}

void Stage::BindRoadMesh() {
    if (!splineMeshPool) {
        Log::Error(Log::Str("Stage ", ID, " has no road-mesh pool"));
        return;
    }
    engine::SplineComputer* road = spline();
    if (!road) {
        Log::Error(Log::Str("Stage ", ID, " has no road spline"));
        return;
    }
    // Kept under the stage at its origin: the frozen mesh, in the extruder's local space,
    // then follows the stage wherever the assembler puts it.
    _splineMesh = splineMeshPool->GetObjectFromPool(transform());
    if (!_splineMesh) return;
    engine::Transform* t = _splineMesh->transform();
    t->SetLocalPosition(engine::Vector3::zero());
    t->SetLocalRotation(engine::Quaternion::identity());
    // The extruder is enabled just for this one build. Rebuilding at once finishes the mesh before
    // the assembler moves the stage, and disabling it afterwards keeps the shape frozen.
    _splineMesh->SetEnabled(true);
    _splineMesh->SetSpline(road);
    _splineMesh->RebuildImmediate();
    _splineMesh->SetEnabled(false);
}

// The pointer and the list are emptied after the hand-back, so a second call returns nothing
// twice.
void Stage::Release() {
    if (_splineMesh && splineMeshPool) splineMeshPool->SendToPool(_splineMesh, true);
    _splineMesh = nullptr;
    if (collectablePool)
        for (CollectableController* c : _collectables)
            collectablePool->SendToPool(c, true);
    _collectables.clear();
    LevelController::OnLevelDestroyed.Unsubscribe(_destroyedToken);
}

void Stage::OnDestroy() {
    LevelController::OnLevelDestroyed.Unsubscribe(_destroyedToken);
}

} // namespace Game
