/*
 * Lines children up along a main axis, chosen by _vertical, and aligns each one on the cross axis.
 * Arrays indexed by axis (0 for width, 1 for height) let the same code serve rows and columns.
 * PreferredSize and SetLayout both measure through ChildSize, so the size a group asks for matches
 * what it lays out before any expansion.
 */
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

#include "platform/math/Mathf.h"
#include "platform/ui/LayoutUtility.h"
#include "platform/ui/RectTransform.h"

namespace engine {

void HorizontalOrVerticalLayoutGroup::SetSpacing(float s) {
    if (s == _spacing) return;
    _spacing = s;
    Changed();
}

void HorizontalOrVerticalLayoutGroup::SetChildControlSize(bool width, bool height) {
    if (width == _control[0] && height == _control[1]) return;
    _control[0] = width;
    _control[1] = height;
    Changed();
}

void HorizontalOrVerticalLayoutGroup::SetChildForceExpand(bool width, bool height) {
    if (width == _expand[0] && height == _expand[1]) return;
    _expand[0] = width;
    _expand[1] = height;
    Changed();
}

void HorizontalOrVerticalLayoutGroup::SetReverseArrangement(bool on) {
    if (on == _reverse) return;
    _reverse = on;
    Changed();
}

float HorizontalOrVerticalLayoutGroup::ChildSize(const LayoutSource& child, int axis) const {
    if (_control[axis]) return child.PreferredSize(axis);
    Vector2 s = child.rect->rect().size();
    return axis == 0 ? s.x : s.y;
}

float HorizontalOrVerticalLayoutGroup::PreferredSize(int axis) const {
    const auto& children = Children();
    int main = _vertical ? 1 : 0;
    RectOffset p = padding();
    float total = axis == 0 ? p.horizontal() : p.vertical();
    float acc = 0.0f;
    for (const LayoutSource& c : children) {
        float s = ChildSize(c, axis);
        // Sizes add up along the main axis, while the largest child decides the other: in a row,
        // widths 50 and 80 with spacing 10 need 140.
        acc = axis == main ? acc + s : Mathf::Max(acc, s);
    }
    if (axis == main && children.size() > 1) acc += _spacing * static_cast<float>(children.size() - 1);
    return total + acc;
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    RectTransform* self = rectTransform();
    if (!self) return;
    const auto& children = Children();
    if (children.empty()) return;
    Rect r = self->rect();
    RectOffset p = padding();
    const int main = _vertical ? 1 : 0, cross = 1 - main;
    const float avail[2] = {r.width - p.horizontal(), r.height - p.vertical()};
    const float lead[2] = {p.left, p.top};
    const float align[2] = {HorizontalFactor(childAlignment()), VerticalFactor(childAlignment())};
    const float n = static_cast<float>(children.size());

    float total = _spacing * (n - 1.0f);
    for (const LayoutSource& c : children)
        total += ChildSize(c, main);
    float grow = 0.0f, slotExtra = 0.0f;
    // Free space is shared equally. With 300 available and 3 children totalling 240, each gets 20:
    // added to its size if the group controls it, otherwise to the slot around it.
    if (_expand[main] && total < avail[main]) {
        (_control[main] ? grow : slotExtra) = (avail[main] - total) / n;
        total = avail[main];
    }
    // After expansion total equals the available space, so the first slot starts right at the
    // padding. Overflowing children make the difference negative.
    float pos = lead[main] + (avail[main] - total) * align[main];
    for (size_t k = 0; k < children.size(); ++k) {
        // Reversing changes only the order of the children; positions still advance from the
        // leading edge.
        const LayoutSource& c = children[_reverse ? children.size() - 1 - k : k];
        float size[2];
        size[main] = ChildSize(c, main) + grow;
        if (_control[cross])
            size[cross] = _expand[cross] ? avail[cross] : c.PreferredSize(cross);
        else
            size[cross] = ChildSize(c, cross);
        float at[2];
        // Alignment places an uncontrolled child inside its widened slot.
        at[main] = pos + slotExtra * align[main];
        at[cross] = lead[cross] + (avail[cross] - size[cross]) * align[cross];
        PlaceChild(c.rect, at[0], at[1], size[0], size[1]);
        pos += size[main] + slotExtra + _spacing;
    }
}

} // namespace engine
