/*
 * Asks DataCenter whether a rating is still needed and takes the popup from the rating view's own
 * object. The lookup ignores popUpName, which appears only in the error line.
 */
#include "ui/popups/PopUpRating.h"

#include "engine/device/Log.h"
#include "game/facade/DataCenter.h"
#include "ui/popups/UIPopUp.h"
#include "ui/screens/UIRatingView.h"

namespace Lanternfall::UI {

bool PopUpRating::Validate() { return Lanternfall::Data::DataCenter::Instance().IsNeedRating(); }

UIPopUp* PopUpRating::LoadUIPopUp() {
  if (UIRatingView* view = UIRatingView::instance.Get()) {
    if (auto* popUp = view->GetComponent<UIPopUp>()) return popUp;
  }
  engine::Log::Error("UIPopUp:" + popUpName + " not found!");
  return nullptr;
}

}  // namespace Lanternfall::UI
