/*
 * Keeps raw pointers to the registered toggles and switches them off in bulk. Toggle::Set and
 * NotifyToggleOn call each other, but the exchange ends there, because switching a toggle off does
 * not notify the group.
 */
#include "platform/ui/ToggleGroup.h"

#include <algorithm>

#include "platform/ui/Toggle.h"

namespace engine {

bool ToggleGroup::AnyTogglesOn() const {
    return ActiveToggle() != nullptr;
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (Toggle* t : _toggles)
        if (t->isOn()) return t;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool allow = allowSwitchOff;
    // Without this, Set would refuse to turn off the last toggle still on.
    allowSwitchOff = true;
    for (size_t i = 0; i < _toggles.size(); ++i)
        _toggles[i]->Set(false, notify);
    allowSwitchOff = allow;
}

void ToggleGroup::Register(Toggle* t) {
    if (std::find(_toggles.begin(), _toggles.end(), t) == _toggles.end()) _toggles.push_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
    std::erase(_toggles, t);
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
    bool allow = allowSwitchOff;
    allowSwitchOff = true;
    for (size_t i = 0; i < _toggles.size(); ++i)
        if (_toggles[i] != on) _toggles[i]->Set(false, notify);
    allowSwitchOff = allow;
}

void ToggleGroup::OnDestroy() {
    // Unregister would erase from the vector being walked, so the links are reset directly.
    for (Toggle* t : _toggles)
        t->_group.Reset();
    _toggles.clear();
}

} // namespace engine
