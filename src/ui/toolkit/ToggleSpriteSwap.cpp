#include "ui/toolkit/ToggleSpriteSwap.h"

#include "engine/core/CloneMap.h"

namespace Lanternfall::UI {

ToggleSpriteSwap::ToggleSpriteSwap(const ToggleSpriteSwap& other)
    : engine::UIBehaviour(other), selectedSprite(other.selectedSprite), targetToggle(other.targetToggle),
      targetImage(other.targetImage), normalSprite(other.normalSprite) {}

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
  if (auto* image = dynamic_cast<engine::Image*>(toggle->targetGraphic())) targetImage = image;
  m_listener = toggle->onValueChanged().AddListener([self = engine::Handle<ToggleSpriteSwap>(this)](bool on) {
    if (ToggleSpriteSwap* swap = self.Get()) swap->OnValueChanged(on);
  });
  m_listening = true;
  OnValueChanged(toggle->isOn());
}

void ToggleSpriteSwap::OnDestroy() {
  if (m_listening)
    if (engine::Toggle* toggle = targetToggle.Get()) toggle->onValueChanged().RemoveListener(m_listener);
  m_listening = false;
  engine::UIBehaviour::OnDestroy();
}

void ToggleSpriteSwap::OnValueChanged(bool isOn) {
  engine::Image* image = targetImage.Get();
  if (!image) return;
  image->SetOverrideSprite(isOn ? selectedSprite : image->sprite());
  // Off and on again, so that it redraws.
  image->SetEnabled(false);
  image->SetEnabled(true);
}

}  // namespace Lanternfall::UI
