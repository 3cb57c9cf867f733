#pragma once
// Base of everything a canvas draws: images, raw images and text. The colour
// drawn is color x tint (set by selectable transitions) x the alpha of the
// CanvasGroups above. A graphic with raycastTarget receives pointer events
// (even when fully transparent); the others let them through.
#include <cstdint>

#include "platform/math/Color.h"
#include "platform/ui/UIBehaviour.h"

namespace engine {

class Graphic : public UIBehaviour {
public:
    enum class Kind : uint8_t { Image, RawImage, Text };

    Kind kind() const { return _kind; }

    Color color() const { return _color; }
    void SetColor(Color c);
    // Convenience for fades: keeps rgb.
    void SetAlpha(float a) { SetColor(_color.WithAlpha(a)); }
    bool raycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool on);

    // Multiplier owned by the Selectable that targets this graphic.
    Color tintColor() const { return _tint; }
    void SetTintColor(Color c);

    // Tells the canvas that something this graphic draws changed.
    void SetDirty() const { MarkContentDirty(); }

protected:
    explicit Graphic(Kind kind) : _kind(kind) {}
    // The graphic's preferred size changed: re-run the layout if a fitter on this
    // object or a layout group on the parent reads it.
    void SetLayoutDirty() const;

private:
    Kind _kind;
    Color _color = Color::white();
    Color _tint = Color::white();
    bool _raycastTarget = true;
};

} // namespace engine
