#pragma once
#include <string>

#include "engine/core/Component.h"

namespace Lanternfall::UI {

// A button that opens its address with the device's URL handler.
class OpenURLButton : public engine::Component {
 public:
  void OnClicked();

  std::string url;
};

}  // namespace Lanternfall::UI
