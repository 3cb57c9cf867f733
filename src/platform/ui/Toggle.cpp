/*
 * Holds one on/off state and shows it through the graphic's tint alpha. Clicks and both setters
 * meet in Set, which checks the group's rule, stores the state, has the group turn the others off,
 * and raises the toggle's own event last.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/Graphic.h"
#include "platform/ui/ToggleGroup.h"

namespace engine {

void Toggle::SetGraphic(Graphic* graphic) {
    _graphic = graphic;
    ShowGraphic();
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = _group.Get()) old->Unregister(this);
    _group = group;
    if (group) {
        group->Register(this);
        // A toggle that joins while on wins: the others go off and raise their events.
        if (_isOn) group->NotifyToggleOn(this, true);
    }
}

void Toggle::ShowGraphic() {
    if (Graphic* g = _graphic.Get()) g->SetTintColor(Color::white().WithAlpha(_isOn ? 1.0f : 0.0f));
}

void Toggle::Set(bool on, bool notify) {
    if (on == _isOn) return;
    ToggleGroup* group = _group.Get();
    if (group && group->isActiveAndEnabled() && isActiveAndEnabled()) {
        if (!on && !group->allowSwitchOff) {
            bool otherOn = false;
            for (Toggle* t : group->toggles())
                otherOn = otherOn || (t != this && t->_isOn);
            if (!otherOn) return; // the group keeps one on
        }
    }
    _isOn = on;
    ShowGraphic();
    // _isOn is stored by now, so handlers of the toggles going off already see this one on.
    if (on && group) group->NotifyToggleOn(this, notify);
    if (notify) onValueChanged.Raise(_isOn);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    SetIsOn(!_isOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphic();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = _group.Get()) g->Unregister(this);
    Selectable::OnDestroy();
}

} // namespace engine
