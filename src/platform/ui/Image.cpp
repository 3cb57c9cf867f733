/*
 * Stores how a sprite or plain colour is drawn and works out the area it covers. Each setter marks
 * the content dirty only on a real change; a new sprite also marks the layout, because its size
 * can alter the preferred size. SetNativeSize and DrawRect both take the sprite's dimensions from
 * nativeSize().
 */
#include "platform/ui/Image.h"

#include "platform/math/Mathf.h"
#include "platform/ui/RectTransform.h"

namespace engine {

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
    if (sprite == _sprite) return;
    _sprite = std::move(sprite);
    SetDirty();
    SetLayoutDirty();
}

void Image::SetBorder(RectOffset border) {
    if (border == _border) return;
    _border = border;
    SetDirty();
}

void Image::SetPixelsPerUnitMultiplier(float m) {
    // Zero and negative multipliers become 0.01, so the stored value stays positive.
    m = Mathf::Max(m, 0.01f);
    if (m == _ppuMultiplier) return;
    _ppuMultiplier = m;
    SetDirty();
}

void Image::SetType(Type t) {
    if (t == _type) return;
    _type = t;
    SetDirty();
}

void Image::SetPreserveAspect(bool on) {
    if (on == _preserveAspect) return;
    _preserveAspect = on;
    SetDirty();
}

void Image::SetFillCenter(bool on) {
    if (on == _fillCenter) return;
    _fillCenter = on;
    SetDirty();
}

void Image::SetFillMethod(FillMethod m) {
    if (m == _fillMethod) return;
    _fillMethod = m;
    SetDirty();
}

void Image::SetFillAmount(float amount) {
    // Clamping first means that setting 1.2 on a full image counts as no change.
    amount = Mathf::Clamp01(amount);
    if (amount == _fillAmount) return;
    _fillAmount = amount;
    SetDirty();
}

void Image::SetFillOrigin(int origin) {
    if (origin == _fillOrigin) return;
    _fillOrigin = origin;
    SetDirty();
}

void Image::SetFillClockwise(bool on) {
    if (on == _fillClockwise) return;
    _fillClockwise = on;
    SetDirty();
}

void Image::SetCornerRadius(float radius) {
    radius = Mathf::Max(radius, 0.0f);
    if (radius == _cornerRadius) return;
    _cornerRadius = radius;
    SetDirty();
}

Vector2 Image::nativeSize() const {
    return _sprite ? Vector2(_sprite->rect.width, _sprite->rect.height) : Vector2{};
}

void Image::SetNativeSize() {
    if (!_sprite) return;
    if (RectTransform* rt = rectTransform()) {
        // The anchors are joined first, because sizeDelta equals the size itself only when they do
        // not stretch with the parent.
        rt->SetAnchorMax(rt->anchorMin());
        rt->SetSizeDelta(nativeSize());
    }
}

Rect Image::DrawRect(Rect r) const {
    if (!_preserveAspect || !_sprite || _type == Type::Sliced) return r;
    Vector2 n = nativeSize();
    // Empty sizes leave here, before they could become a divisor below.
    if (n.x <= 0.0f || n.y <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return r;
    float spriteAspect = n.x / n.y;
    float rectAspect = r.width / r.height;
    // Shrink one side, keeping the sprite's pivot where the rectangle's would be.
    Vector2 pivot = _sprite->pivot;
    // A 200 by 100 sprite in a 100 by 100 rectangle has aspect 2 against 1, so the height becomes
    // 50 and a pivot.y of 0.5 moves y by 25.
    if (spriteAspect > rectAspect) {
        float h = r.width / spriteAspect;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    } else {
        float w = r.height * spriteAspect;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    }
    return r;
}

} // namespace engine
