#pragma once
#include <string>

#include "engine/core/Handle.h"
#include "story/commands/Command.h"
#include "story/commands/CommandCatalogue.h"
#include "story/scene/ParticleEffect.h"

namespace Framework {

// Plays a particle effect of the scene, when one is set; goes on at once.
class StartFX : public Command {
 public:
  StartFX() = default;
  StartFX(const StartFX& other) = default;

  void OnEnter() override {
    if (fx) fx->Play();
    Continue();
  }
  std::string GetSummary() const override { return "FXTest"; }
  engine::Color GetButtonColor() const override { return engine::Color32(41, 128, 185, 255).ToColor(); }

  template <class T>
  static void DescribeCommand(CommandTypeBuilder<T>&) {}

  engine::Handle<ParticleEffect> fx;
};

}  // namespace Framework
