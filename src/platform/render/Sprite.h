#pragma once
// A rectangle of a texture with a pivot, drawn by a SpriteRenderer. Sprites are
// shared (std::shared_ptr<Sprite>); an empty pointer means "no sprite".
#include <memory>
#include <string>

#include "platform/math/Bounds.h"
#include "platform/render/Texture.h"

namespace engine {

struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    Rect rect;                 // pixels of the texture
    Vector2 pivot{0.5f, 0.5f}; // normalised within rect; (0,0) is the bottom-left corner
    float pixelsPerUnit = 100.0f;

    // A sprite over `rect` of texture (the whole texture when rect is empty).
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect = {},
                                          Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f) {
        auto s = std::make_shared<Sprite>();
        if (rect.width <= 0 || rect.height <= 0)
            rect = texture ? Rect(0, 0, static_cast<float>(texture->width()),
                                  static_cast<float>(texture->height()))
                           : Rect(0, 0, 1, 1);
        s->texture = std::move(texture);
        s->rect = rect;
        s->pivot = pivot;
        s->pixelsPerUnit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
        return s;
    }

    // Size in world units.
    Vector2 size() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
    // The quad in local units, pivot at the origin (z extent 0).
    Bounds localBounds() const {
        Vector2 s = size();
        Vector3 mn{-pivot.x * s.x, -pivot.y * s.y, 0.0f};
        return Bounds::FromMinMax(mn, mn + Vector3(s.x, s.y, 0.0f));
    }
    // Texture coordinates of the rect (min corner, max corner), 0..1.
    Vector2 uvMin() const {
        return texture && texture->width() > 0 ? Vector2(rect.x / static_cast<float>(texture->width()),
                                                         rect.y / static_cast<float>(texture->height()))
                                               : Vector2(0, 0);
    }
    Vector2 uvMax() const {
        return texture && texture->width() > 0
                   ? Vector2((rect.x + rect.width) / static_cast<float>(texture->width()),
                             (rect.y + rect.height) / static_cast<float>(texture->height()))
                   : Vector2(1, 1);
    }
};

} // namespace engine
