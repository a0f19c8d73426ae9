#pragma once
#include "engine/core/Component.h"

namespace engine {

class RectTransform;

// Base of the UI components: told when the size of their object's rectangle
// changes (from the canvas update that lays the rectangles out).
class UIBehaviour : public Component {
 public:
  RectTransform* rectTransform() const;
  // Active in the hierarchy and enabled.
  bool IsActive() const { return isActiveAndEnabled(); }

 protected:
  friend class Canvas;
  virtual void OnRectTransformDimensionsChange() {}
};

}  // namespace engine
