#pragma once
// A texture (or part of it, by uvRect) stretched over the rectangle.
#include <memory>

#include "platform/math/Bounds.h"
#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

namespace engine {

class RawImage final : public Graphic {
public:
    RawImage() : Graphic(Kind::RawImage) {}

    const std::shared_ptr<Texture>& texture() const { return _texture; }
    void SetTexture(std::shared_ptr<Texture> texture);
    // Normalised texture rectangle drawn (0,0,1,1 = all of it).
    Rect uvRect() const { return _uvRect; }
    void SetUvRect(Rect r);

private:
    std::shared_ptr<Texture> _texture;
    Rect _uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

} // namespace engine
