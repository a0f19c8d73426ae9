/*
 * Plays a card's turning states by hashed name and reports clicks. Open picks its animation from
 * the card data, so SetData has to come first; a slot without data turns like a good card.
 */
#include "ui/minigame/UIMiniGameCard.h"

namespace Lanternfall::UI {

const int UIMiniGameCard::openAnimHash = engine::Animator::StringToHash("CardOpen");
const int UIMiniGameCard::openErrorAnimHash = engine::Animator::StringToHash("Card_FlipError");
const int UIMiniGameCard::closeAnimHash = engine::Animator::StringToHash("CardClose");

void UIMiniGameCard::SetData(std::shared_ptr<UIMiniGameCardData> value) {
  data = std::move(value);
  if (front) front->SetSprite(data ? data->frontSprite : nullptr);
}

void UIMiniGameCard::PlayState(int hash, bool immediately) {
  // Normalized time 1 is the end of the state, 0 its start.
  if (animator) animator->Play(hash, -1, immediately ? 1.0f : 0.0f);
}

void UIMiniGameCard::Open(bool immediately) {
  PlayState(data && data->isBadCard ? openErrorAnimHash : openAnimHash, immediately);
}

void UIMiniGameCard::Close(bool immediately) { PlayState(closeAnimHash, immediately); }

void UIMiniGameCard::OnCardClicked() {
  Open(false);
  onCardOpened.Invoke(this);
}

}  // namespace Lanternfall::UI
