#pragma once
// A sprite or a plain colour filling the rectangle. Types: Simple (stretched),
// Sliced (9-slice by `border`, in sprite pixels), Filled (part of the image by
// fillAmount: horizontal, vertical or radial, for bars and timers). A corner
// radius rounds a colour panel or a sprite (in canvas units; the backend
// rounds in its shader). preserveAspect fits the sprite's aspect inside the
// rectangle (Simple and Filled).
#include <memory>

#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectOffset.h"

namespace engine {

class Image final : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // Fill origins: Horizontal Left/Right; Vertical Bottom/Top; radial corners or edges.
    enum class OriginHorizontal { Left, Right };
    enum class OriginVertical { Bottom, Top };
    enum class Origin90 { BottomLeft, TopLeft, TopRight, BottomRight };
    enum class Origin180 { Bottom, Left, Top, Right };
    enum class Origin360 { Bottom, Right, Top, Left };

    Image() : Graphic(Kind::Image) {}

    const std::shared_ptr<Sprite>& sprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite);
    // 9-slice border of the sprite in sprite pixels.
    RectOffset border() const { return _border; }
    void SetBorder(RectOffset border);
    // Sprite pixels per canvas unit for the border (2 draws the border at half size).
    float pixelsPerUnitMultiplier() const { return _ppuMultiplier; }
    void SetPixelsPerUnitMultiplier(float m);

    Type type() const { return _type; }
    void SetType(Type t);
    bool preserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool on);
    // Sliced: whether the centre cell is drawn.
    bool fillCenter() const { return _fillCenter; }
    void SetFillCenter(bool on);

    FillMethod fillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod m);
    float fillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount); // clamped to 0..1
    // Index into the origin enum that matches fillMethod.
    int fillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin);
    bool fillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool on);

    float cornerRadius() const { return _cornerRadius; }
    void SetCornerRadius(float radius);

    // Makes sizeDelta the sprite's pixel size.
    void SetNativeSize();
    // The sprite's pixel size (0 without a sprite).
    Vector2 nativeSize() const;
    // The part of `r` the image covers once preserveAspect is applied.
    Rect DrawRect(Rect r) const;

private:
    std::shared_ptr<Sprite> _sprite;
    RectOffset _border;
    float _ppuMultiplier = 1.0f;
    Type _type = Type::Simple;
    bool _preserveAspect = false;
    bool _fillCenter = true;
    FillMethod _fillMethod = FillMethod::Radial360;
    float _fillAmount = 1.0f;
    int _fillOrigin = 0;
    bool _fillClockwise = true;
    float _cornerRadius = 0.0f;
};

} // namespace engine
