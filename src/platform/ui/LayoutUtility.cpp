#include "platform/ui/LayoutUtility.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine {

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    if (!rect) return 0.0f;
    GameObject* go = rect->gameObject();
    if (auto* le = go->GetComponent<LayoutElement>(); le && le->isActiveAndEnabled()) {
        float v = axis == 0 ? le->preferredWidth() : le->preferredHeight();
        if (v >= 0.0f) return v;
    }
    if (auto* group = go->GetComponent<LayoutGroup>(); group && group->isActiveAndEnabled())
        return group->PreferredSize(axis);
    if (auto* text = go->GetComponent<Text>(); text && text->isActiveAndEnabled())
        return axis == 0 ? text->preferredWidth() : text->preferredHeight();
    if (auto* image = go->GetComponent<Image>(); image && image->isActiveAndEnabled() && image->sprite())
        return axis == 0 ? image->nativeSize().x : image->nativeSize().y;
    return 0.0f;
}

bool LayoutUtility::IsIgnored(const RectTransform* rect) {
    auto* le = rect->gameObject()->GetComponent<LayoutElement>();
    return le && le->isActiveAndEnabled() && le->ignoreLayout();
}

} // namespace engine
