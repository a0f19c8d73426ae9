#pragma once
#include <functional>

namespace Framework {

// The energy shop that a line without enough energy opens.
class IShopView {
 public:
  virtual ~IShopView() = default;
  // onClosed runs when the shop closes.
  virtual void OpenEnergyShop(std::function<void()> onClosed) = 0;
};

}  // namespace Framework
