/*
 * Deactivates its own object on enable unless the early-bird view reports a window with time left.
 */
#include "platform/shop/UIEarlyBirdButton.h"

#include "engine/core/GameObject.h"
#include "platform/shop/UIEarlyBirdView.h"

namespace Lanternfall::Platform {

void UIEarlyBirdButton::OnEnable() {
  const auto remaining = UIEarlyBirdView::RemainingSeconds();
  if (!remaining || *remaining <= 0) gameObject()->SetActive(false);
}

}  // namespace Lanternfall::Platform
