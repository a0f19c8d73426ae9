#pragma once
#include "story/services/IEndEpisodeView.h"

namespace Lanternfall::UI {

// The story's end-of-episode popup: the shared EndEpisodeView.
class StoryEndEpisodeView : public Framework::IEndEpisodeView {
 public:
  void Show(std::function<void()> onClosed, bool autoClose) override;
  bool Exists() const override;
};

}  // namespace Lanternfall::UI
