#pragma once
// Makes its toggles exclusive (see Toggle).
#include <vector>

#include "platform/ui/UIBehaviour.h"

namespace engine {

class Toggle;

class ToggleGroup final : public UIBehaviour {
public:
    // Whether every toggle of the group may be off at once.
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    // The first toggle that is on, or nullptr.
    Toggle* ActiveToggle() const;
    void SetAllTogglesOff(bool notify = true);
    const std::vector<Toggle*>& toggles() const { return _toggles; }

protected:
    void OnDestroy() override;

private:
    friend class Toggle;
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    // Turns every other toggle off.
    void NotifyToggleOn(Toggle* on, bool notify);

    std::vector<Toggle*> _toggles;
};

} // namespace engine
