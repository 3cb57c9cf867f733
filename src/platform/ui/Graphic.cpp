/*
 * Setters store a colour, tint or raycast flag and mark the content dirty only when the value
 * differs, so repeating the same value every frame triggers no update.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutGroup.h"

namespace engine {

void Graphic::SetColor(Color c) {
    if (c == _color) return;
    _color = c;
    MarkContentDirty();
}

void Graphic::SetRaycastTarget(bool on) {
    if (on == _raycastTarget) return;
    _raycastTarget = on;
    MarkContentDirty();
}

void Graphic::SetLayoutDirty() const {
    const Transform* parent = transform()->parent();
    // A root object has no parent, hence the null test first.
    if (GetComponent<ContentSizeFitter>() || (parent && parent->gameObject()->GetComponent<LayoutGroup>()))
        MarkLayoutDirty();
}

void Graphic::SetTintColor(Color c) {
    if (c == _tint) return;
    _tint = c;
    MarkContentDirty();
}

} // namespace engine
