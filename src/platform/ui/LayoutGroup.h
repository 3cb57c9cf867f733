#pragma once
// Base of the layout groups: they place (and optionally size) their active
// children inside their own rectangle minus padding. Children are anchored to
// the group's top-left corner. The canvas runs SetLayout in its layout pass,
// parents before children.
#include <vector>

#include "platform/ui/LayoutUtility.h"
#include "platform/ui/RectOffset.h"
#include "platform/ui/TextAnchor.h"
#include "platform/ui/UIBehaviour.h"

namespace engine {

class RectTransform;

class LayoutGroup : public UIBehaviour {
public:
    RectOffset padding() const { return _padding; }
    void SetPadding(RectOffset p);
    TextAnchor childAlignment() const { return _childAlignment; }
    void SetChildAlignment(TextAnchor a);

    // Places the children now.
    virtual void SetLayout() = 0;
    // Size the content needs along axis (0 = width, 1 = height), padding included.
    virtual float PreferredSize(int axis) const = 0;

    // The children or their components changed (the canvas calls it when its tree changes).
    void InvalidateChildren() { _childrenValid = false; }

protected:
    // The active children that take part in the layout, in sibling order (cached).
    const std::vector<LayoutSource>& Children() const;
    // Places child with its top-left corner (x, y) from the group's top-left, y downwards.
    static void PlaceChild(RectTransform* child, float x, float y, float width, float height);
    void Changed() { MarkLayoutDirty(); }

private:
    RectOffset _padding;
    TextAnchor _childAlignment = TextAnchor::UpperLeft;
    mutable std::vector<LayoutSource> _children;
    mutable bool _childrenValid = false;
    mutable int _childCountSeen = -1;
};

} // namespace engine
