#pragma once
// What layout groups and size fitters read from an object: its preferred
// size, from (in this order) an enabled LayoutElement's preferred value, an
// enabled layout group's content size, a Text's preferred size, an Image's
// sprite size; 0 otherwise.
namespace engine {

class Image;
class LayoutElement;
class LayoutGroup;
class RectTransform;
class Text;

// The layout-relevant components of one object, looked up once.
struct LayoutSource {
    RectTransform* rect = nullptr;
    const LayoutElement* element = nullptr;
    const LayoutGroup* group = nullptr;
    const Text* text = nullptr;
    const Image* image = nullptr;

    static LayoutSource Of(RectTransform* rect);
    // axis 0 = width, 1 = height.
    float PreferredSize(int axis) const;
    // Whether an enabled LayoutElement leaves the object out of its parent's layout.
    bool ignored() const;
};

struct LayoutUtility {
    static float GetPreferredSize(RectTransform* rect, int axis) {
        return LayoutSource::Of(rect).PreferredSize(axis);
    }
    static bool IsIgnored(RectTransform* rect) { return LayoutSource::Of(rect).ignored(); }
};

} // namespace engine
