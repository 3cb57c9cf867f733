#include "platform/ui/UIBehaviour.h"

#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace engine {

Canvas* UIBehaviour::canvas() const {
    if (Canvas* c = _canvas.Get()) {
        // Still valid while the cached canvas is this object or an ancestor of it.
        const Transform* target = c->transform();
        for (const Transform* t = transform(); t; t = t->parent())
            if (t == target) return c;
    }
    // The root canvas is the canvas nearest the root of the hierarchy.
    Canvas* found = nullptr;
    for (const Transform* t = transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) found = c;
    _canvas = found;
    return found;
}

RectTransform* UIBehaviour::rectTransform() const {
    if (RectTransform* r = _rect.Get()) return r;
    _rect = gameObject()->GetComponent<RectTransform>();
    return _rect.Get();
}

void UIBehaviour::OnTransformParentChanged() {
    _canvas.Reset();
    MarkStructureDirty();
}

void UIBehaviour::OnEnable() {
    MarkStructureDirty();
}

void UIBehaviour::OnDisable() {
    MarkStructureDirty();
}

void UIBehaviour::MarkStructureDirty() const {
    if (Canvas* c = canvas()) c->SetStructureDirty();
}

void UIBehaviour::MarkLayoutDirty() const {
    if (Canvas* c = canvas()) c->SetLayoutDirty();
}

void UIBehaviour::MarkContentDirty() const {
    if (Canvas* c = canvas()) c->SetContentDirty();
}

} // namespace engine
