#pragma once
#include "ui/popups/PopUp.h"

namespace Lanternfall::UI {

// The rating request: wanted while the player should still be asked for a
// rating; shown by the popup on the rating view's object.
class PopUpRating : public PopUp {
 public:
  using PopUp::PopUp;

  bool Validate() override;
  UIPopUp* LoadUIPopUp() override;
};

}  // namespace Lanternfall::UI
