#pragma once

namespace Framework {

// The in-story pause button of the pause view.
class IPauseView {
 public:
  virtual ~IPauseView() = default;
  virtual void HidePauseButton() = 0;
  // Shows it again only when HidePauseButton hid it.
  virtual void ShowPauseButton() = 0;
};

}  // namespace Framework
