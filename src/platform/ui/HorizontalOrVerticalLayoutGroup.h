#pragma once
// Children in a row or a column with spacing. With childControl* the group
// sets the children's size on that axis (to their preferred size, or
// stretched to the available space with childForceExpand*); without it they
// keep their own size, and childForceExpand only spreads them out.
#include "platform/ui/LayoutGroup.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return _spacing; }
    void SetSpacing(float s);
    bool childControlWidth() const { return _control[0]; }
    bool childControlHeight() const { return _control[1]; }
    bool childForceExpandWidth() const { return _expand[0]; }
    bool childForceExpandHeight() const { return _expand[1]; }
    void SetChildControlSize(bool width, bool height);
    void SetChildForceExpand(bool width, bool height);
    bool reverseArrangement() const { return _reverse; }
    void SetReverseArrangement(bool on);

    void SetLayout() override;
    float PreferredSize(int axis) const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : _vertical(vertical) {}

private:
    float ChildSize(const LayoutSource& child, int axis) const;

    bool _vertical;
    float _spacing = 0.0f;
    bool _control[2] = {false, false};
    bool _expand[2] = {true, true};
    bool _reverse = false;
};

} // namespace engine
