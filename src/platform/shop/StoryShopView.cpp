/*
 * Finds the energy shop view for the story and hands it the close callback, which the view runs
 * when it closes.
 */
#include "platform/shop/StoryShopView.h"

#include <utility>

#include "engine/device/Log.h"
#include "platform/shop/UIIAPView.h"

namespace Lanternfall::Platform {

void StoryShopView::OpenEnergyShop(std::function<void()> onClosed) {
  UIIAPView* view = UIIAPView::GetView();
  if (!view) {
    engine::Log::Error("No energy shop is loaded to open");
    return;
  }
  view->Open(std::move(onClosed));
}

}  // namespace Lanternfall::Platform
