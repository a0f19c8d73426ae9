#pragma once
#include "ui/popups/PopUp.h"

namespace Lanternfall::UI {

// The rating request: wanted while the player should still be asked for a
// rating; shown by the rating view's popup.
class PopUpRating : public PopUp {
 public:
  using PopUp::PopUp;

  bool Validate() override;
  UIPopUp* LoadUIPopUp() override;

  // The rating view hands over its popup when it wakes.
  static void SetRatingViewPopUp(UIPopUp* popUp);
};

}  // namespace Lanternfall::UI
