/*
 * Keeps one rating view as the shared instance and passes the rate button's tap to the data center
 * before closing.
 */
#include "ui/screens/UIRatingView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/facade/DataCenter.h"
#include "ui/core/SharedDialog.h"

namespace Lanternfall::UI {

void UIRatingView::Awake() {
  if (!AppRunning()) return;
  // One per scene: it goes with its scene.
  SharedDialog::TakePlace(instance, this, false);
}

void UIRatingView::OnDestroy() {
  // A later view that gives way must not clear the first one's entry.
  if (instance.Get() == this) instance.Reset();
  UIView::OnDestroy();
}

void UIRatingView::Rating() {
  Data::DataCenter::Instance().OpenRating();
  Close();
}

}  // namespace Lanternfall::UI
