/*
 * Finds the children that take part in a group's layout, caches them, and positions a child from
 * the group's top-left corner.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/core/Transform.h"
#include "platform/ui/LayoutUtility.h"
#include "platform/ui/RectTransform.h"

namespace engine {

void LayoutGroup::SetPadding(RectOffset p) {
    if (p == _padding) return;
    _padding = p;
    Changed();
}

void LayoutGroup::SetChildAlignment(TextAnchor a) {
    if (a == _childAlignment) return;
    _childAlignment = a;
    Changed();
}

const std::vector<LayoutSource>& LayoutGroup::Children() const {
    // A change in the child count is noticed here; a reorder, activation or component change that
    // leaves the count equal needs InvalidateChildren.
    if (_childrenValid && _childCountSeen == transform()->childCount()) return _children;
    _children.clear();
    for (Transform* t : transform()->children()) {
        GameObject* go = t->gameObject();
        if (!go->activeInHierarchy()) continue;
        RectTransform* rt = go->GetComponent<RectTransform>();
        if (!rt) continue;
        LayoutSource src = LayoutSource::Of(rt);
        if (!src.ignored()) _children.push_back(src);
    }
    _childrenValid = true;
    _childCountSeen = transform()->childCount();
    return _children;
}

void LayoutGroup::PlaceChild(RectTransform* child, float x, float y, float width, float height) {
    Vector2 p = child->pivot();
    // The child is positioned by its pivot and anchored y points up, hence the minus: a 100 by 40
    // child with a centred pivot at (10, 20) gets anchoredPosition (60, -40).
    child->SetRect({0.0f, 1.0f}, {0.0f, 1.0f}, {x + width * p.x, -(y + height * (1.0f - p.y))},
                   {width, height});
}

} // namespace engine
