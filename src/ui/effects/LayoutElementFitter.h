#pragma once
#include "engine/core/Handle.h"
#include "engine/ui/core/UIBehaviour.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/LayoutElement.h"

namespace Lanternfall::UI {

// Sets its object's layout element's preferred height from the rectangle's
// width (or width from height) and an aspect ratio: the image texture's own,
// or a given one. Runs whenever the rectangle changes size.
class LayoutElementFitter : public engine::UIBehaviour {
 public:
  enum class AspectMode { None = 0, WidthControlsHeight = 1, HeightControlsWidth = 2, FitInParent = 3, EnvelopeParent = 4 };

  AspectMode m_AspectMode = AspectMode::None;
  bool m_UseImageNativeRatio = false;
  // Width : height when the image's own is not used.
  float m_AspectRatio = 3.0f;

  void Resize();

 protected:
  void OnRectTransformDimensionsChange() override { Resize(); }

 private:
  engine::Handle<engine::LayoutElement> m_LayoutElement;
  engine::Handle<engine::Image> m_Image;
};

}  // namespace Lanternfall::UI
