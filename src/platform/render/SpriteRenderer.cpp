/*
 * Computes a sprite quad's local bounds, flips included.
 */
#include "platform/render/SpriteRenderer.h"

namespace engine {

Bounds SpriteRenderer::localBounds() const {
    if (!sprite) return Bounds();
    Bounds b = sprite->localBounds();
    // The pivot is the origin, so mirroring moves only the centre.
    if (flipX) b.center.x = -b.center.x;
    if (flipY) b.center.y = -b.center.y;
    return b;
}

} // namespace engine
