/*
 * Start takes the toggle from the component's own object, subscribes to it and applies the current
 * state at once; later changes arrive through OnValueChanged, which keeps the two objects in
 * opposite states.
 */
#include "ui/toolkit/ToggleSwitchObject.h"

#include "engine/core/CloneMap.h"

namespace Lanternfall::UI {

ToggleSwitchObject::ToggleSwitchObject(const ToggleSwitchObject& other)
    : engine::Component(other), toggleNormalImage(other.toggleNormalImage),
      toggleCheckedImage(other.toggleCheckedImage) {}

// The toggle is left out here and in the copy constructor because Start looks it up afresh.
void ToggleSwitchObject::RemapReferences(const engine::CloneMap& map) {
  map.Remap(toggleNormalImage);
  map.Remap(toggleCheckedImage);
}

void ToggleSwitchObject::Start() {
  toggle = GetComponent<engine::Toggle>();
  engine::Toggle* own = toggle.Get();
  if (!own) return;
  own->onValueChanged().AddListener(this, &ToggleSwitchObject::OnValueChanged);
  OnValueChanged(own->isOn());
}

void ToggleSwitchObject::OnValueChanged(bool isOn) {
  // Each handle is tested separately, so either object may be absent.
  if (engine::GameObject* normal = toggleNormalImage.Get()) normal->SetActive(!isOn);
  if (engine::GameObject* checked = toggleCheckedImage.Get()) checked->SetActive(isOn);
}

}  // namespace Lanternfall::UI
