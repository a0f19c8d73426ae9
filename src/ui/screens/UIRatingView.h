#pragma once
#include "engine/core/Handle.h"
#include "ui/core/UIView.h"

namespace Lanternfall::UI {

// The popup asking the player to rate the game. The first rating view of the
// loaded scenes is the one the story's rating popup opens; it hides itself
// when it wakes, and later ones destroy themselves.
class UIRatingView : public UIView {
 public:
  UIRatingView() = default;
  UIRatingView(const UIRatingView&) = default;

  // The rate button: no more asking, the store's rating page, then close.
  void Rating();

  static inline engine::Handle<UIRatingView> instance;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace Lanternfall::UI
