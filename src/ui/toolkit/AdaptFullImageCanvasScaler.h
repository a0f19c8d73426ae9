#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Vector2.h"
#include "engine/ui/canvas/CanvasScaler.h"
#include "engine/ui/core/UIBehaviour.h"
#include "engine/ui/graphics/Image.h"

namespace Lanternfall::UI {

// Scales a canvas so that a full-screen image at its native size covers the
// whole screen; the overflowing side is cut.
class AdaptFullImageCanvasScaler : public engine::UIBehaviour {
 public:
  AdaptFullImageCanvasScaler() = default;
  AdaptFullImageCanvasScaler(const AdaptFullImageCanvasScaler&) = default;
  void RemapReferences(const engine::CloneMap& map) override;

  void Adapt(int width, int height);

  engine::Handle<engine::CanvasScaler> scaler;
  engine::Handle<engine::Image> image;
  int lastWidth = 0;
  int lastHeight = 0;
  // The image's preferred size when last seen; kept when the image goes.
  engine::Vector2 image_size{0, 0};

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void Check();
};

}  // namespace Lanternfall::UI
