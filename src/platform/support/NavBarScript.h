#pragma once
#include <functional>

#include "engine/core/Component.h"

namespace Lanternfall::Platform {

// The page's native navigation bar: an image along the top of the page with
// the children "Back" and "Exit".
class NavBarScript : public engine::Component {
 public:
  // The bar's height in canvas units.
  int height = 45;

  // The bar's rectangle: lower-left corner (left, -bottom - 1), upper-right
  // (-right, top) from its anchors.
  void SetMargins(int left, int top, int right, int bottom);
  void SetBackListener(std::function<void()> callback);
  void SetExitListener(std::function<void()> callback);

 protected:
  void Start() override { SetMargins(0, 0, 0, height); }

 private:
  void SetListener(const char* child, std::function<void()> callback);
};

}  // namespace Lanternfall::Platform
