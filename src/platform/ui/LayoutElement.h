#pragma once
// Overrides what a layout group or size fitter reads for this object: its
// preferred width/height (negative = not set), or leaves it out entirely.
#include "platform/ui/UIBehaviour.h"

namespace engine {

class LayoutElement final : public UIBehaviour {
public:
    bool ignoreLayout() const { return _ignoreLayout; }
    void SetIgnoreLayout(bool on) {
        if (on == _ignoreLayout) return;
        _ignoreLayout = on;
        MarkStructureDirty(); // changes which children a group lays out
    }
    float preferredWidth() const { return _preferredWidth; }
    float preferredHeight() const { return _preferredHeight; }
    void SetPreferredWidth(float w) {
        if (w == _preferredWidth) return;
        _preferredWidth = w;
        MarkLayoutDirty();
    }
    void SetPreferredHeight(float h) {
        if (h == _preferredHeight) return;
        _preferredHeight = h;
        MarkLayoutDirty();
    }

private:
    bool _ignoreLayout = false;
    float _preferredWidth = -1.0f;
    float _preferredHeight = -1.0f;
};

} // namespace engine
