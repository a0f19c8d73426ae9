#pragma once
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/CloneMap.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/graphics/Image.h"
#include "ui/minigame/UIMiniGameCardData.h"

namespace Lanternfall::UI {

// One card slot of the card game: its face, its turning animations and the
// event raised when the player turns it.
class UIMiniGameCard : public engine::Component {
 public:
  using UIMiniGameCardOpenEvent = engine::Event<UIMiniGameCard*>;

  static const int openAnimHash;
  static const int openErrorAnimHash;
  static const int closeAnimHash;

  UIMiniGameCard() = default;
  // A copy keeps the scene's references but not the listeners code added.
  UIMiniGameCard(const UIMiniGameCard&) = default;

  const std::shared_ptr<UIMiniGameCardData>& Data() const { return data; }
  // Also shows the card's face picture.
  void SetData(std::shared_ptr<UIMiniGameCardData> value);

  // Turns face up ("Card_FlipError" for a bad card); immediately shows the end state at once.
  void Open(bool immediately);
  void Close(bool immediately);
  // The slot's button.
  void OnCardClicked();

  void RemapReferences(const engine::CloneMap& map) override {
    map.Remap(front);
    map.Remap(animator);
  }

  engine::Handle<engine::Image> front;
  std::shared_ptr<UIMiniGameCardData> data;
  engine::Handle<engine::Animator> animator;
  UIMiniGameCardOpenEvent onCardOpened;

 private:
  void PlayState(int hash, bool immediately);
};

}  // namespace Lanternfall::UI
