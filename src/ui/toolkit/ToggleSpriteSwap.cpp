/*
 * Awake settles which toggle and image to use, subscribes to the toggle and applies its current
 * state once, so the image is right before the first change. After that each change goes through
 * OnValueChanged.
 */
#include "ui/toolkit/ToggleSpriteSwap.h"

#include "engine/core/CloneMap.h"

namespace Lanternfall::UI {

ToggleSpriteSwap::ToggleSpriteSwap(const ToggleSpriteSwap& other)
    : engine::UIBehaviour(other), selectedSprite(other.selectedSprite), targetToggle(other.targetToggle),
      targetImage(other.targetImage), normalSprite(other.normalSprite) {}

// The copied handles still name the original's objects until they are remapped. The sprites are
// shared pointers and stay shared with the original.
void ToggleSpriteSwap::RemapReferences(const engine::CloneMap& map) {
  engine::UIBehaviour::RemapReferences(map);
  map.Remap(targetToggle);
  map.Remap(targetImage);
}

void ToggleSpriteSwap::Awake() {
  engine::UIBehaviour::Awake();
  if (!targetToggle) targetToggle = GetComponent<engine::Toggle>();
  engine::Toggle* toggle = targetToggle.Get();
  if (!toggle) return;
  // Replaces an image set beforehand; that one is kept only when the target graphic is no image.
  if (auto* image = dynamic_cast<engine::Image*>(toggle->targetGraphic())) targetImage = image;
  // A listener of a destroyed component is skipped.
  toggle->onValueChanged().AddListener(this, &ToggleSpriteSwap::OnValueChanged);
  OnValueChanged(toggle->isOn());
}

void ToggleSpriteSwap::OnValueChanged(bool isOn) {
  engine::Image* image = targetImage.Get();
  if (!image) return;
  // Only the override changes, so the image's own sprite is still there to return to.
  image->SetOverrideSprite(isOn ? selectedSprite : image->sprite());
  // Off and on again, so that it redraws.
  image->SetEnabled(false);
  image->SetEnabled(true);
}

}  // namespace Lanternfall::UI
