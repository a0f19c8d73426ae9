#pragma once

namespace Lanternfall::UI {

// A view that takes the back key while it is open.
class IAndroidEscape {
 public:
  virtual ~IAndroidEscape() = default;
  virtual void Register() = 0;
  virtual void Unregister() = 0;
};

}  // namespace Lanternfall::UI
