#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/controls/Toggle.h"

namespace Lanternfall::UI {

// Shows one object while its toggle is off and another while it is on.
class ToggleSwitchObject : public engine::Component {
 public:
  ToggleSwitchObject() = default;
  ToggleSwitchObject(const ToggleSwitchObject& other);

  // Its own toggle, taken at start.
  engine::Handle<engine::Toggle> toggle;
  engine::Handle<engine::GameObject> toggleNormalImage;
  engine::Handle<engine::GameObject> toggleCheckedImage;

  void OnValueChanged(bool isOn);

  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void Start() override;
};

}  // namespace Lanternfall::UI
