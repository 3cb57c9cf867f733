#pragma once
// Draws a sprite as a quad in the object's XY plane, tinted by colour, always in
// the transparent pass ordered by sorting layer and order. A fill shows only part
// of it, for meters: a horizontal or vertical share from the left or bottom, or a
// radial sweep about the rectangle's centre starting at the top.
#include <memory>

#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    enum class FillMethod { None, Horizontal, Vertical, Radial360 };

    SpriteRenderer() : Renderer(Kind::Sprite) {}
    explicit SpriteRenderer(std::shared_ptr<Sprite> s) : Renderer(Kind::Sprite), sprite(std::move(s)) {}

    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    FillMethod fillMethod = FillMethod::None;
    // Share shown, 0..1 (values outside are clamped).
    float fillAmount = 1.0f;
    // Radial fills sweep clockwise (seen from the sprite's front) or counter-clockwise.
    bool fillClockwise = true;

    const char* defaultShader() const override { return "Sprite"; }
    // The sprite's rectangle (flips mirror it about the pivot); empty without a sprite.
    Bounds localBounds() const override;
};

} // namespace engine
