#include "ui/screens/UIRatingView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/facade/DataCenter.h"

namespace Lanternfall::UI {

void UIRatingView::Awake() {
  if (!AppRunning()) return;
  if (instance && instance.Get() != this) {
    gameObject()->SetActive(false);
    engine::Object::Destroy(gameObject());
    return;
  }
  instance = this;
  gameObject()->SetActive(false);
}

void UIRatingView::OnDestroy() {
  if (instance.Get() == this) instance.Reset();
  UIView::OnDestroy();
}

void UIRatingView::Rating() {
  Data::DataCenter::Instance().OpenRating();
  Close();
}

}  // namespace Lanternfall::UI
