#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Renderer.h"

// Tints a character model with the location's ambient light and with the
// speaker or non-speaker brightness, through a property block of its own so
// the model's shared material never changes: "_Color" the ambient light,
// "_Value" its brightness, "_Color2" the character's own colour.
class CharacterAmbientReceiver : public engine::Component {
 public:
  CharacterAmbientReceiver() = default;
  explicit CharacterAmbientReceiver(engine::Renderer* renderer) : render(renderer) {}
  CharacterAmbientReceiver(const CharacterAmbientReceiver& other)
      : engine::Component(other), selfColor(other.selfColor), render(other.render) {}

  engine::Color ambientLight{1, 1, 1, 1};
  float brightness = 0;
  engine::Color selfColor{1, 1, 1, 1};

  // Takes the ambient data from the background and applies everything.
  void ApplyAmbient();
  void ApplyAmbient(engine::Color ambientLight, float brightness, engine::Color selfColor);
  // The non-speaker look: the own colour, alpha included, times the factor.
  void OverrideSelfColor(float selfColorfactor);
  void RevertSelfColor();

  engine::Renderer* renderer() const { return render.Get(); }
  void set_renderer(engine::Renderer* renderer) { render = renderer; }
  const engine::MaterialPropertyBlock& propertyBlock() const { return block; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  void OnBackgroundShown() { ApplyAmbient(); }

  engine::Handle<engine::Renderer> render;
  engine::MaterialPropertyBlock block;
};
