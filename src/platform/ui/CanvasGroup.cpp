/*
 * Combines alpha, interactable and blocksRaycasts of nested groups in two directions: Apply steps
 * down from a parent's state, Evaluate climbs from an object towards the root. Products and ANDs
 * give the same result in either order, so the two agree. The setters report a content change just
 * when the stored value really differs.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"

namespace engine {

void CanvasGroup::SetAlpha(float alpha) {
    alpha = Mathf::Clamp01(alpha);
    if (alpha == _alpha) return;
    _alpha = alpha;
    MarkContentDirty();
}

void CanvasGroup::SetInteractable(bool on) {
    if (on == _interactable) return;
    _interactable = on;
    MarkContentDirty();
}

void CanvasGroup::SetBlocksRaycasts(bool on) {
    if (on == _blocksRaycasts) return;
    _blocksRaycasts = on;
    MarkContentDirty();
}

void CanvasGroup::SetIgnoreParentGroups(bool on) {
    if (on == _ignoreParentGroups) return;
    _ignoreParentGroups = on;
    MarkContentDirty();
}

CanvasGroup::State CanvasGroup::Apply(State parent) const {
    // A disabled group hands the parent's state on unchanged. With a parent alpha of 0.5 and an
    // own alpha of 0.5 the result is 0.25, or 0.5 when parent groups are ignored.
    if (!isActiveAndEnabled()) return parent;
    State s = _ignoreParentGroups ? State{} : parent;
    s.alpha *= _alpha;
    s.interactable = s.interactable && _interactable;
    s.blocksRaycasts = s.blocksRaycasts && _blocksRaycasts;
    return s;
}

CanvasGroup::State CanvasGroup::Evaluate(const Transform* t) {
    // Walk up: nearer groups apply last in a top-down walk, so collect factors bottom-up.
    State s;
    for (; t; t = t->parent()) {
        bool stop = false;
        for (const auto& c : t->gameObject()->components()) {
            auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            if (!g || !g->isActiveAndEnabled()) continue;
            s.alpha *= g->_alpha;
            s.interactable = s.interactable && g->_interactable;
            s.blocksRaycasts = s.blocksRaycasts && g->_blocksRaycasts;
            // Noted but not acted on yet, so that other groups on this same object still count
            // before the climb ends.
            stop = stop || g->_ignoreParentGroups;
        }
        if (stop) break;
    }
    return s;
}

} // namespace engine
