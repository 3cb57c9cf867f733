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

const std::vector<RectTransform*>& LayoutGroup::Children() const {
    _children.clear();
    for (Transform* t : transform()->children()) {
        GameObject* go = t->gameObject();
        if (!go->activeInHierarchy()) continue;
        RectTransform* rt = go->GetComponent<RectTransform>();
        if (!rt || LayoutUtility::IsIgnored(rt)) continue;
        _children.push_back(rt);
    }
    return _children;
}

void LayoutGroup::PlaceChild(RectTransform* child, float x, float y, float width, float height) {
    child->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    child->SetSizeDelta({width, height});
    Vector2 p = child->pivot();
    child->SetAnchoredPosition({x + width * p.x, -(y + height * (1.0f - p.y))});
}

} // namespace engine
