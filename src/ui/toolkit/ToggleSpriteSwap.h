#pragma once
#include <memory>

#include "engine/core/Handle.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/core/UIBehaviour.h"
#include "engine/ui/graphics/Image.h"

namespace Lanternfall::UI {

// Shows the selected sprite on a toggle's image while the toggle is on, and
// the image's own sprite while it is off.
class ToggleSpriteSwap : public engine::UIBehaviour {
 public:
  ToggleSpriteSwap() = default;
  ToggleSpriteSwap(const ToggleSpriteSwap& other);

  std::shared_ptr<engine::Sprite> selectedSprite;
  // Its own toggle when not set.
  engine::Handle<engine::Toggle> targetToggle;
  // The toggle's target graphic, when that is an image.
  engine::Handle<engine::Image> targetImage;
  // Kept, not used: off shows the image's own sprite.
  std::shared_ptr<engine::Sprite> normalSprite;

  void OnValueChanged(bool isOn);

  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void Awake() override;
};

}  // namespace Lanternfall::UI
