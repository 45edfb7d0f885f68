/*
 * Keeps a toggle's on/off state and the bond between toggles in a group. Clicks and both setters
 * end in Toggle::Set, which may refuse a change, then stores it, updates the mark, tells the group
 * and last the listeners. The group answers by calling SetIsOn(false) on its other members, so Set
 * runs again inside itself.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::SetIsOn(bool value) {
    Set(value, true);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    Set(value, false);
}

void Toggle::Set(bool value, bool notify) {
    ToggleGroup* owner = group_.get();
    if (value == isOn_) {
        // The value is unchanged, but the mark may not match it yet.
        ShowGraphic();
        return;
    }
    // An inactive or disabled toggle may still go off.
    if (!value && owner && !owner->allowSwitchOff && isActiveAndEnabled()) {
        // The last one on in a group that must keep one.
        bool othersOn = false;
        for (Toggle* t : owner->ActiveToggles()) othersOn = othersOn || t != this;
        if (!othersOn) return;
    }
    isOn_ = value;
    ShowGraphic();
    // The others go off, and their listeners run, before this toggle's own listeners.
    if (value && owner) owner->NotifyToggleOn(*this);
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* mark = graphic.get()) mark->SetEnabled(isOn_);
}

void Toggle::SetGroup(ToggleGroup* newGroup) {
    if (ToggleGroup* old = group_.get()) old->Unregister(*this);
    group_ = Ref<ToggleGroup>(newGroup);
    if (newGroup) {
        newGroup->Register(*this);
        // A toggle that joins while on wins over the present one.
        if (isOn_) newGroup->NotifyToggleOn(*this);
    }
}

ToggleGroup* Toggle::group() const {
    return group_.get();
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphic();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* owner = group_.get()) owner->Unregister(*this);
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (const Ref<Toggle>& ref : toggles_) {
        if (Toggle* t = ref.get(); t && t->isOn()) on.push_back(t);
    }
    return on;
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

void ToggleGroup::SetAllTogglesOff() {
    // Lifted for the loop, since Set would otherwise refuse to turn off the last one.
    const bool keep = allowSwitchOff;
    allowSwitchOff = true;
    for (Toggle* t : ActiveToggles()) t->SetIsOn(false);
    allowSwitchOff = keep;
}

void ToggleGroup::Register(Toggle& toggle) {
    // Prevents a double entry.
    Unregister(toggle);
    toggles_.push_back(Ref<Toggle>(&toggle));
}

void ToggleGroup::Unregister(Toggle& toggle) {
    Toggle* target = &toggle;
    // Also sweeps out references to toggles that are gone.
    std::erase_if(toggles_, [target](const Ref<Toggle>& r) { return !r || r.get() == target; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle) {
    const bool keep = allowSwitchOff;
    allowSwitchOff = true;
    for (Toggle* t : ActiveToggles()) {
        if (t != &toggle) t->SetIsOn(false);
    }
    allowSwitchOff = keep;
}

}  // namespace engine
