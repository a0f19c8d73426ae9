#pragma once
#include "engine/core/Component.h"

namespace Vantorel::Social {

// Hides its object while sharing is switched off.
class ShareObject : public engine::Component {
 protected:
  void Awake() override;
};

}  // namespace Vantorel::Social
