/*
 * Stores the texture and its UV rectangle, marking the graphic dirty only when a value differs.
 */
#include "platform/ui/RawImage.h"

namespace engine {

void RawImage::SetTexture(std::shared_ptr<Texture> texture) {
    if (texture == _texture) return;
    _texture = std::move(texture);
    SetDirty();
}

void RawImage::SetUvRect(Rect r) {
    if (r == _uvRect) return;
    _uvRect = r;
    SetDirty();
}

} // namespace engine
