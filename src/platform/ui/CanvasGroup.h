#pragma once
// Alpha, interactivity and raycast blocking for a whole subtree. Effective
// values combine down the hierarchy: alphas multiply, interactable and
// blocksRaycasts are ANDed, and a group with ignoreParentGroups stops the
// combination at itself. Disabled groups count for nothing.
#include "platform/ui/UIBehaviour.h"

namespace engine {

class CanvasGroup final : public UIBehaviour {
public:
    struct State {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };

    float alpha() const { return _alpha; }
    bool interactable() const { return _interactable; }
    bool blocksRaycasts() const { return _blocksRaycasts; }
    bool ignoreParentGroups() const { return _ignoreParentGroups; }
    void SetAlpha(float alpha);
    void SetInteractable(bool on);
    void SetBlocksRaycasts(bool on);
    void SetIgnoreParentGroups(bool on);

    // The combined state of the groups on `t` and its ancestors.
    static State Evaluate(const Transform* t);
    // Combines a parent state with this group (for top-down walks).
    State Apply(State parent) const;

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

} // namespace engine
