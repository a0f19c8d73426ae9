#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Lanternfall::Platform {

// A bind prompt opened by a control: hidden until shown, and hidden again
// when the bind flow it started ends.
class UISocialBindingDummy : public engine::Component {
 public:
  UISocialBindingDummy() = default;
  UISocialBindingDummy(const UISocialBindingDummy& other) : engine::Component(other) {}

  void Show();
  void Complete(bool bound);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Unsubscribe();

  engine::Event<bool>::Token token_ = 0;
  bool subscribed_ = false;
};

}  // namespace Lanternfall::Platform
