#pragma once
#include "story/services/IPauseView.h"

namespace Lanternfall::UI {

// The story's pause button: the pause view's, made on first use.
class StoryPauseButton : public Framework::IPauseView {
 public:
  void HidePauseButton() override;
  void ShowPauseButton() override;
};

}  // namespace Lanternfall::UI
