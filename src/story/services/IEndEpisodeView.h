#pragma once
#include <functional>

namespace Framework {

// The end-of-episode view; without one nothing happens and the callback never runs.
class IEndEpisodeView {
 public:
  virtual ~IEndEpisodeView() = default;
  // The view calls onClosed when it closes.
  virtual void Show(std::function<void()> onClosed, bool autoClose) = 0;
  // Whether a view exists that Show would open (and that will call back).
  virtual bool Exists() const = 0;
};

}  // namespace Framework
