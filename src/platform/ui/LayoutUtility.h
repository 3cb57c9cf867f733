#pragma once
// What layout groups and size fitters read from an object: its preferred
// size, from (in this order) an enabled LayoutElement's preferred value, an
// enabled layout group's content size, a Text's preferred size, an Image's
// sprite size; 0 otherwise.
namespace engine {

class RectTransform;

struct LayoutUtility {
    // axis 0 = width, 1 = height.
    static float GetPreferredSize(const RectTransform* rect, int axis);
    // Whether an enabled LayoutElement leaves this object out of its parent's layout.
    static bool IsIgnored(const RectTransform* rect);
};

} // namespace engine
