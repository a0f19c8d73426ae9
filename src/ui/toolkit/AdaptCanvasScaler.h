#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Vector2.h"
#include "engine/ui/canvas/CanvasScaler.h"
#include "engine/ui/core/UIBehaviour.h"

namespace engine {
class Canvas;
}

namespace Lanternfall::UI {

// Scales a canvas so that it is exactly the minimum size in one dimension and
// at least the minimum in the other, on any screen.
class AdaptCanvasScaler : public engine::UIBehaviour {
 public:
  AdaptCanvasScaler() = default;
  AdaptCanvasScaler(const AdaptCanvasScaler&) = default;
  void RemapReferences(const engine::CloneMap& map) override;

  void Adapt(int width, int height);
  // Gives a root canvas its scaler and this fit: the game's canvases are laid
  // out for the minimum size and grow with larger screens.
  static AdaptCanvasScaler* AddTo(engine::Canvas& canvas);

  engine::Handle<engine::CanvasScaler> scaler;
  engine::Vector2 minCanvasSize{1136, 640};
  int lastWidth = 0;
  int lastHeight = 0;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void Check();
};

}  // namespace Lanternfall::UI
