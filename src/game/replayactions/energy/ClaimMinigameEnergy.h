#pragma once
#include <string>
#include <utility>
#include <vector>

#include "foundation/actions/ReplayAction.h"

namespace LnF::ReplayActions {

// The energy of the cards turned in the card mini game, plus the video bonus.
class ClaimMinigameEnergy : public Kestrix::BaseGame::ReplayAction {
 public:
  using CardList = Kestrix::BaseGame::Nullable<std::vector<Kestrix::BaseGame::Nullable<std::string>>>;

  ClaimMinigameEnergy() = default;
  ClaimMinigameEnergy(CardList cards, bool adsWatched) : Cards(std::move(cards)), AdsWatched(adsWatched) {}

  CardList Cards;           // "Cards": mini-game card ids
  bool AdsWatched = false;  // "AdsWatched"
};

}  // namespace LnF::ReplayActions
