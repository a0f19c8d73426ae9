#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Lanternfall::Platform {

// The bind button: shown only while the current profile holds no social
// account; a tap opens the bind offer.
class SocialBindButton : public engine::Component {
 public:
  SocialBindButton() = default;
  SocialBindButton(const SocialBindButton& other) : engine::Component(other) {}

  // The end of a bind flow: the visibility is read again.
  void BindCallback(bool bound);
  void OnClicked();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void ApplyVisibility();

  engine::Event<bool>::Token token_ = 0;
  bool subscribed_ = false;
};

}  // namespace Lanternfall::Platform
