#pragma once
// Sizes its own rectangle to its preferred size (of its layout group or its
// text) on the chosen axes; for scroll contents and labels that grow.
#include "platform/ui/UIBehaviour.h"

namespace engine {

class ContentSizeFitter final : public UIBehaviour {
public:
    enum class FitMode { Unconstrained, PreferredSize };

    FitMode horizontalFit() const { return _fit[0]; }
    FitMode verticalFit() const { return _fit[1]; }
    void SetHorizontalFit(FitMode m);
    void SetVerticalFit(FitMode m);

    // Resizes now (the canvas calls it in its layout pass, children before parents).
    void SetLayout();

private:
    FitMode _fit[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

} // namespace engine
