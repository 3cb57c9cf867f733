/*
 * Collects an object's layout components in one pass, then answers size queries from the first
 * source in a fixed order that is enabled and has a value. Callers can keep a LayoutSource and
 * query both axes without searching again; enabled states are read at each query, so toggling a
 * component needs no new lookup.
 */
#include "platform/ui/LayoutUtility.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine {

LayoutSource LayoutSource::Of(RectTransform* rect) {
    LayoutSource s;
    s.rect = rect;
    if (!rect) return s;
    for (const auto& owned : rect->gameObject()->components()) {
        Component* c = owned.get();
        // The first component of a kind wins; once a slot is filled, its cast is skipped.
        if (!s.element)
            if (auto* e = dynamic_cast<const LayoutElement*>(c)) {
                s.element = e;
                continue;
            }
        if (!s.group)
            if (auto* g = dynamic_cast<const LayoutGroup*>(c)) {
                s.group = g;
                continue;
            }
        if (!s.text)
            if (auto* t = dynamic_cast<const Text*>(c)) {
                s.text = t;
                continue;
            }
        if (!s.image)
            if (auto* i = dynamic_cast<const Image*>(c)) s.image = i;
    }
    return s;
}

float LayoutSource::PreferredSize(int axis) const {
    if (element && element->isActiveAndEnabled()) {
        float v = axis == 0 ? element->preferredWidth() : element->preferredHeight();
        // A negative preferred value means not set and falls through to the next source; 0 is a
        // real answer and hides the others.
        if (v >= 0.0f) return v;
    }
    if (group && group->isActiveAndEnabled()) return group->PreferredSize(axis);
    if (text && text->isActiveAndEnabled())
        return axis == 0 ? text->preferredWidth() : text->preferredHeight();
    if (image && image->isActiveAndEnabled() && image->sprite())
        return axis == 0 ? image->nativeSize().x : image->nativeSize().y;
    return 0.0f;
}

bool LayoutSource::ignored() const {
    return element && element->isActiveAndEnabled() && element->ignoreLayout();
}

} // namespace engine
