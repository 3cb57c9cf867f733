#include "platform/ui/Graphic.h"

namespace engine {

void Graphic::SetColor(Color c) {
    if (c == _color) return;
    _color = c;
    MarkContentDirty();
}

void Graphic::SetRaycastTarget(bool on) {
    if (on == _raycastTarget) return;
    _raycastTarget = on;
    MarkContentDirty();
}

void Graphic::SetTintColor(Color c) {
    if (c == _tint) return;
    _tint = c;
    MarkContentDirty();
}

} // namespace engine
