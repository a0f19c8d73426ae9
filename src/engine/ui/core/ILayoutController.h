#pragma once

namespace engine {

// A component that places its object's children (a layout group). The canvas
// update calls it after placing the object and before placing the children.
class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void SetLayout() = 0;
};

}  // namespace engine
