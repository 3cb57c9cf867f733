#pragma once
// Base of every UI component. It finds the root canvas it belongs to (cached,
// re-checked cheaply on use) and tells that canvas what changed so it rebuilds
// only what it must: the set of nodes (structure), the layout, or the draw
// data (content). Derived classes that override OnEnable, OnDisable or
// OnTransformParentChanged must call these base versions.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {

class Canvas;
class RectTransform;

class UIBehaviour : public Component {
public:
    // The root canvas above (or on) this object, or nullptr when it is not under one.
    Canvas* canvas() const;
    // The RectTransform of this object (nullptr when it has none).
    RectTransform* rectTransform() const;

    void OnTransformParentChanged() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

    // Notify the canvas: the set of UI nodes/components, the layout, or only the draw data changed.
    void MarkStructureDirty() const;
    void MarkLayoutDirty() const;
    void MarkContentDirty() const;

private:
    mutable Ref<Canvas> _canvas;
    mutable Ref<RectTransform> _rect;
};

} // namespace engine
