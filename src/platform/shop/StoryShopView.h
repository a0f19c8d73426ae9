#pragma once
#include <functional>

#include "story/services/IShopView.h"

namespace Lanternfall::Platform {

// The energy shop as the story opens it: the active shop view.
class StoryShopView : public Framework::IShopView {
 public:
  // Without a shop view loaded nothing opens (logged) and onClosed never runs.
  void OpenEnergyShop(std::function<void()> onClosed) override;
};

}  // namespace Lanternfall::Platform
