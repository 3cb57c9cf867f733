/*
 * Stores a fit mode per axis, index 0 for width and 1 for height, and writes the preferred size
 * into the rectangle when the layout pass calls SetLayout.
 */
#include "platform/ui/ContentSizeFitter.h"

#include "platform/ui/LayoutUtility.h"
#include "platform/ui/RectTransform.h"

namespace engine {

void ContentSizeFitter::SetHorizontalFit(FitMode m) {
    if (m == _fit[0]) return;
    _fit[0] = m;
    MarkLayoutDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode m) {
    if (m == _fit[1]) return;
    _fit[1] = m;
    MarkLayoutDirty();
}

void ContentSizeFitter::SetLayout() {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    // Width goes first, so that a preferred height that depends on the width is measured against
    // the new one.
    if (_fit[0] == FitMode::PreferredSize)
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal,
                                      LayoutUtility::GetPreferredSize(rt, 0));
    if (_fit[1] == FitMode::PreferredSize)
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, LayoutUtility::GetPreferredSize(rt, 1));
}

} // namespace engine
