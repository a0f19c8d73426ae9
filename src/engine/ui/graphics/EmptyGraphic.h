#pragma once
#include "engine/ui/graphics/Graphic.h"

namespace engine {

// A graphic that draws nothing and still takes taps over its rectangle: tap
// areas, input blockers, the base of text boxes that draw through their parts.
class EmptyGraphic : public Graphic {
 protected:
  void OnPopulateMesh(VertexHelper& vh) override { vh.Clear(); }
};

}  // namespace engine
