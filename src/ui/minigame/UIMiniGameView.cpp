/*
 * Runs a card round as a chain of button handlers and timed routines. Open loads the cards and
 * shows them face up; Play turns them down, shuffles and lifts the input blocker. Each card's
 * click event then reaches OnCardOpen, whose TurnRoutine asks to go on or ends in BadGameEnd or
 * Finish. GameEnd and ViewAds lead to Claim, and its reply to OnResponse. clickedCards holds the
 * face-up slots, first the whole table and later the turned cards, and finished decides whether
 * Close still sends the tracker.
 */
#include "ui/minigame/UIMiniGameView.h"

#include <algorithm>

#include "assetcache/cache/LoadManager.h"
#include "engine/core/Random.h"
#include "engine/device/Log.h"
#include "engine/routine/Waits.h"
#include "game/facade/DataCenter.h"
#include "game/facade/FacadeServices.h"
#include "story/game/MiniGameCardData.h"
#include "ui/helpers/UIEventAudioPlayer.h"
#include "ui/minigame/MiniGameServices.h"

namespace Lanternfall::UI {

namespace {

// A localized text with its format arguments filled in.
std::string Formatted(Framework::LocalizableString text, std::vector<Framework::LocalizableString::Argument> args) {
  // The text is a by-value copy, so the arguments never stick to the view's own string.
  text.SetArguments(std::move(args));
  return text.localized();
}

}  // namespace

UIMiniGameView::UIMiniGameView() : shuffleCardsHash(engine::Animator::StringToHash("Cards_move")) {}

void UIMiniGameView::Awake() { block = true; }

void UIMiniGameView::RemapReferences(const engine::CloneMap& map) {
  UIView::RemapReferences(map);
  map.Remap(backEndAlert);
  map.Remap(playedAlert);
  map.Remap(energyAlert);
  map.Remap(confirm);
  map.Remap(adsConfirm);
  map.Remap(adsConfirmAdditionalInfo);
  map.Remap(miniGameConfigAdditionalInfo);
  map.Remap(contentLabel);
  map.Remap(shuffleCards);
  map.Remap(playButton);
  map.Remap(inputBlocker);
  for (auto& card : cards) map.Remap(card);
  // These are run-time handles to the source object's slots, so a clone starts with none.
  clickedCards.clear();
}

void UIMiniGameView::SetShown(const engine::Handle<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

void UIMiniGameView::Open() {
  Kestrix::BaseGame::Nullable<std::vector<std::shared_ptr<LnF::Game::Config::MiniGameCard>>> serverCards;
  if (!Data::DataCenter::Instance().TryGetMiniGameCards(serverCards) || !serverCards) {
    if (playedAlert) playedAlert->Show(true);
    return;
  }
  engine::Log::Info("MiniGame cards: " + std::to_string(serverCards->size()));

  dataList.clear();
  // Each name is that of the last kept card of its kind, while total adds the energy of bad cards
  // as well.
  std::string badCharacter, goodCharacter;
  int64_t total = 0;
  for (const auto& card : *serverCards) {
    if (!card) continue;
    const std::string id = card->gameCardId.value_or("");
    // A card without its look is left out (the cache has logged which).
    auto look = Framework::LoadManager::Instance()->GetAsset<MiniGameCardData>(id);
    if (!look) continue;
    auto data = std::make_shared<UIMiniGameCardData>();
    data->id = id;
    data->name = look->cardName;
    data->characterName = look->characterName;
    data->score = card->energy;
    data->isBadCard = look->isBad;
    data->frontSprite = look->icon;
    (look->isBad ? badCharacter : goodCharacter) = look->characterName.localized();
    total += card->energy;
    dataList.push_back(std::move(data));
  }
  if (contentLabel) contentLabel->SetText(Formatted(contentStr, {badCharacter, goodCharacter, total}));

  UIView::Open();
  SetShown(inputBlocker, true);

  if (dataList.size() > cards.size())
    engine::Log::Warning("The card game has " + std::to_string(cards.size()) + " slots for " +
                         std::to_string(dataList.size()) + " cards; the rest are left out");
  // Open can run more than once; adding the listener again would count one click twice.
  if (!listening_) {
    for (auto& card : cards)
      if (card) card->onCardOpened.Add(this, &UIMiniGameView::OnCardOpen);
    listening_ = true;
  }
  for (size_t i = 0; i < cards.size() && i < dataList.size(); ++i) {
    if (!cards[i]) continue;
    cards[i]->SetData(dataList[i]);
    cards[i]->Open(true);
  }
  clickedCards = cards;
  SetShown(playButton, true);
  if (shuffleCards) shuffleCards->Play(shuffleCardsHash, -1, 1.0f);
}

void UIMiniGameView::Play() {
  sum = 0;
  SetShown(inputBlocker, true);
  StartRoutine(PlayRoutine());
  SetShown(playButton, false);
}

engine::Routine UIMiniGameView::PlayRoutine() {
  // After Open this list holds every slot; after a bad card, when the play button returns, it
  // holds the cards turned in that round.
  for (auto& card : clickedCards)
    if (card) card->Close(false);
  clickedCards.clear();
  // The new faces are dealt after this wait, so they are not swapped in while the cards are still
  // turning.
  co_await engine::WaitForSeconds(closeCardAnimTime);

  tempList = dataList;
  for (size_t slot = 0; slot < cards.size() && !tempList.empty(); ++slot) {
    // Draws without replacement: with three cards left the index is 0, 1 or 2, and the drawn card
    // is erased so that no second slot gets it.
    const int index = engine::Random::Range(0, static_cast<int>(tempList.size()));
    if (cards[slot]) cards[slot]->SetData(tempList[static_cast<size_t>(index)]);
    tempList.erase(tempList.begin() + index);
  }
  if (shuffleCards) shuffleCards->Play(shuffleCardsHash, -1, 0.0f);
  co_await engine::WaitForSeconds(shuffleCardsAnimTime);

  SetShown(inputBlocker, false);
  // From here a Close counts as leaving a running round and sends the tracker.
  finished = false;
}

void UIMiniGameView::OnCardOpen(UIMiniGameCard* card) {
  // Added before the routine starts, so the size tested there includes this card.
  clickedCards.emplace_back(card);
  StartRoutine(TurnRoutine(engine::Handle<UIMiniGameCard>(card)));
}

engine::Routine UIMiniGameView::TurnRoutine(engine::Handle<UIMiniGameCard> card) {
  SetShown(inputBlocker, true);
  if (auto sound = UIEventAudioPlayer::SoundPlayer()) sound->PlaySFX(openCardAudioEvent, 0, 0);
  co_await engine::WaitForSeconds(openCardAnimTime);
  // The card may have been destroyed during the wait, which is why a handle is passed and tested
  // again.
  if (!card || !card->Data()) {
    SetShown(inputBlocker, false);
    co_return;
  }
  const auto& data = card->Data();
  if (data->isBadCard) {
    // The blocker stays on from here until PlayRoutine lifts it after the next shuffle.
    BadGameEnd(card.Get());
    co_return;
  }
  sum += data->score;
  // Bad cards have returned above, so the count is of good ones. With scores 5, 10, 5 and 20 the
  // third turn asks to go on at 20 and the fourth calls Finish at 40.
  if (clickedCards.size() == kGoodCardsPerGame) {
    Finish(false);
  } else {
    if (miniGameConfigAdditionalInfo) miniGameConfigAdditionalInfo->Set(data->frontSprite, data->score);
    if (confirm) {
      confirm->SetContentArgs({data->name.localized(), int64_t{sum}});
      confirm->Show(true);
    }
  }
  SetShown(inputBlocker, false);
}

void UIMiniGameView::SendTracker() {
  if (auto services = IMiniGameServices::Current())
    services->SendMiniGameTracker(kEnergyFreeItemId, sum, 0);
  else
    engine::Log::Warning("No tracker for the card game: mini_game not sent");
}

void UIMiniGameView::BadGameEnd(UIMiniGameCard* card) {
  SetShown(inputBlocker, true);
  SetShown(playButton, true);
  if (backEndAlert) {
    backEndAlert->SetContentArgs({card && card->Data() ? card->Data()->characterName.localized() : std::string()});
    backEndAlert->Show(true);
  }
  SendTracker();
  finished = true;
}

void UIMiniGameView::Finish(bool perfect) {
  int32_t energy = 0;
  for (const auto& card : clickedCards)
    if (card && card->Data()) energy += card->Data()->score;
  // The handle is typed as a plain component; one that does not implement the display, or none at
  // all, gives null and is skipped.
  if (auto* display = dynamic_cast<IEnergyAmountDisplay*>(adsConfirmAdditionalInfo.Get())) display->SetEnergy(energy);
  if (adsConfirm) {
    adsConfirm->SetContentArgs({perfect ? Formatted(additionalWinStr, {int64_t{energy}}) : std::string()});
    adsConfirm->Show(true);
  }
}

void UIMiniGameView::Claim(bool watchedVideo) {
  Data::DataPlayer::CardList ids;
  for (const auto& card : clickedCards)
    if (card && card->Data()) ids.emplace_back(card->Data()->id);
  // The reply may come after the view is gone, so the callback holds a handle and not a raw
  // pointer.
  const engine::Handle<UIMiniGameView> self(this);
  Data::DataCenter::Instance().GetDataPlayer().OnClaimMiniGameBounsEnergy(
      ids, watchedVideo, [self](bool result, int32_t reward) {
        if (self) self->OnResponse(result, reward);
      });
  // Set before Close, which would otherwise send the tracker for a claimed round.
  finished = true;
  Close();
}

void UIMiniGameView::GameEnd() { Claim(false); }

void UIMiniGameView::ViewAds() {
  auto services = IMiniGameServices::Current();
  if (!services) {
    // Without a video the energy is still claimed, just as when PlayVideo reports false.
    Claim(false);
    return;
  }
  const engine::Handle<UIMiniGameView> self(this);
  services->PlayVideo([self](bool watched) {
    if (self) self->Claim(watched);
  });
}

void UIMiniGameView::OnResponse(bool result, int32_t reward) {
  if (!result) {
    if (auto flow = Data::FacadeServices::Current().gameFlow) flow->ReloadGame();
    return;
  }
  if (energyAlert) {
    energyAlert->energy = reward;
    energyAlert->Show(true);
  }
}

void UIMiniGameView::Close() {
  if (!finished) {
    SendTracker();
    finished = true;
  }
  UIView::Close();
}

}  // namespace Lanternfall::UI
