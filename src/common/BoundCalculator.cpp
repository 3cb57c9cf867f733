/*
 * Walks the transform tree depth first and grows a single box around the renderers it finds, with
 * a flag telling whether one has been found yet.
 */
#include "common/BoundCalculator.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Bounds.h"
#include "platform/render/Renderer.h"

namespace Game {

namespace {
void Collect(const engine::Transform* t, engine::Bounds& out, bool& any) {
    if (const auto* r = t->gameObject()->GetComponent<engine::Renderer>()) {
        if (any) {
            out.Encapsulate(r->bounds());
        } else {
            // The first renderer replaces the box; growing the initial one would wrongly pull the
            // origin into the result.
            out = r->bounds();
            any = true;
        }
    }
    for (int i = 0; i < t->childCount(); ++i)
        Collect(t->GetChild(i), out, any);
}
} // namespace

engine::Bounds BoundCalculator::GetBounds(const engine::GameObject* object) {
    engine::Bounds b({0, 0, 0}, {0, 0, 0});
    bool any = false;
    if (object) Collect(object->transform(), b, any);
    return b;
}

} // namespace Game
