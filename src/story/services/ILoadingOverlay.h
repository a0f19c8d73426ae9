#pragma once

namespace Framework {

// The loading overlay: both calls do nothing when no overlay exists.
class ILoadingOverlay {
 public:
  virtual ~ILoadingOverlay() = default;
  virtual void Show() = 0;
  virtual void Hide() = 0;
};

}  // namespace Framework
