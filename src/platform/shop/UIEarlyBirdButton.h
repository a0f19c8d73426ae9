#pragma once
#include "engine/core/Component.h"

namespace Lanternfall::Platform {

// The entry to the early-bird offer: shown only while its window runs. It
// looks each time it is shown and never hides itself while shown.
class UIEarlyBirdButton : public engine::Component {
 public:
  UIEarlyBirdButton() = default;
  UIEarlyBirdButton(const UIEarlyBirdButton& other) : engine::Component(other) {}

 protected:
  void OnEnable() override;
};

}  // namespace Lanternfall::Platform
