#include "ui/popups/PopUpRating.h"

#include "engine/core/Handle.h"
#include "engine/device/Log.h"
#include "game/facade/DataCenter.h"
#include "ui/popups/UIPopUp.h"

namespace Lanternfall::UI {

namespace {
engine::Handle<UIPopUp> g_ratingViewPopUp;
}  // namespace

void PopUpRating::SetRatingViewPopUp(UIPopUp* popUp) { g_ratingViewPopUp = popUp; }

bool PopUpRating::Validate() { return Lanternfall::Data::DataCenter::Instance().IsNeedRating(); }

UIPopUp* PopUpRating::LoadUIPopUp() {
  if (UIPopUp* popUp = g_ratingViewPopUp.Get()) return popUp;
  engine::Log::Error("UIPopUp:" + popUpName + " not found!");
  return nullptr;
}

}  // namespace Lanternfall::UI
