#pragma once
// Draws a sprite as a quad in the object's XY plane, tinted by colour, always in
// the transparent pass ordered by sorting layer and order.
#include <memory>

#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    SpriteRenderer() : Renderer(Kind::Sprite) {}
    explicit SpriteRenderer(std::shared_ptr<Sprite> s) : Renderer(Kind::Sprite), sprite(std::move(s)) {}

    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;

    const char* defaultShader() const override { return "Sprite"; }
    // The sprite's rectangle (flips mirror it about the pivot); empty without a sprite.
    Bounds localBounds() const override;
};

} // namespace engine
