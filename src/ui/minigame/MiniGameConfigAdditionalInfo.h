#pragma once
#include <memory>

#include "engine/core/CloneMap.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Label.h"

namespace Lanternfall::UI {

// The picture and energy of the last good card in the go-on question.
class MiniGameConfigAdditionalInfo : public engine::Component {
 public:
  // The energy shows as "+{0}".
  void Set(std::shared_ptr<engine::Sprite> cardSprite, int energy);

  void RemapReferences(const engine::CloneMap& map) override {
    map.Remap(card);
    map.Remap(energy);
  }

  engine::Handle<engine::Image> card;
  engine::Handle<engine::Label> energy;
};

}  // namespace Lanternfall::UI
