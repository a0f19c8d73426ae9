#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Material.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/graphics/Image.h"

namespace Lanternfall::UI {

// Makes a masked image's cut-out follow a canvas group that zooms and fades
// (a popup over a dimmed screen): after each frame's updates the mask's
// texture scale and offset are the inverse of the group's scale around the
// centre, so the hole grows and shrinks with the group and stays centred, and
// it is cut as strongly as the group is opaque.
class SetCutoutMaskByUI : public engine::Component {
 public:
  engine::Handle<engine::Image> image;
  engine::Handle<engine::CanvasGroup> canvasGroup;
  // The image's material for rendering, taken at creation.
  std::shared_ptr<engine::Material> mat;

  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void Awake() override;
  void LateUpdate() override;
};

}  // namespace Lanternfall::UI
