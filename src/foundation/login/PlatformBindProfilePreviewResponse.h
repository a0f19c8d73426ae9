#pragma once
#include <memory>

#include "foundation/login/PlatformBindProfilePreview.h"

namespace Kestrix::BaseGame {

// Plain object without a wire form.
class PlatformBindProfilePreviewResponse {
 public:
  std::shared_ptr<PlatformBindProfilePreview> CurrentProfile;
  std::shared_ptr<PlatformBindProfilePreview> BindingProfile;
};

}  // namespace Kestrix::BaseGame
