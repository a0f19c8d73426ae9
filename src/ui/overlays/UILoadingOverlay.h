#pragma once
#include "story/services/ILoadingOverlay.h"

namespace Lanternfall::UI {

// The story's loading overlay: the shared loading view.
class UILoadingOverlay : public Framework::ILoadingOverlay {
 public:
  void Show() override;
  void Hide() override;
};

}  // namespace Lanternfall::UI
