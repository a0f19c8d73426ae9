#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/routine/Routine.h"
#include "engine/ui/text/Label.h"
#include "localization/manager/LocalizableString.h"
#include "ui/config/UIAlertConfig.h"
#include "ui/config/UICustomConfirmConfig.h"
#include "ui/config/UIEnergyAlertConfig.h"
#include "ui/core/UIView.h"
#include "ui/minigame/MiniGameConfigAdditionalInfo.h"
#include "ui/minigame/UIMiniGameCard.h"
#include "ui/minigame/UIMiniGameCardData.h"

namespace Lanternfall::UI {

// The card mini game: the server's cards are shown face up, shuffled face
// down, and turned one at a time; good cards add their energy, a bad one ends
// the game with nothing, the fourth good card ends it with the offer to
// collect (or watch a video first). The energy is claimed through the data
// facade once per mini-game period.
class UIMiniGameView : public UIView {
 public:
  // The free-energy item id the tracker names.
  static constexpr const char* kEnergyFreeItemId = "2";
  static constexpr int kGoodCardsPerGame = 4;

  UIMiniGameView();
  UIMiniGameView(const UIMiniGameView&) = default;

  // Deals and shows the cards, or says the game is not available now.
  void Open() override;
  void Close() override;
  void Play();
  void OnCardOpen(UIMiniGameCard* card);
  void Finish(bool perfect);
  void GameEnd();
  void ViewAds();
  void OnResponse(bool result, int32_t reward);
  void BadGameEnd(UIMiniGameCard* card);

  void RemapReferences(const engine::CloneMap& map) override;

  engine::Handle<UIAlertConfig> backEndAlert;
  engine::Handle<UIAlertConfig> playedAlert;
  engine::Handle<UIEnergyAlertConfig> energyAlert;
  engine::Handle<UICustomConfirmConfig> confirm;
  engine::Handle<UICustomConfirmConfig> adsConfirm;
  // An energy display of the platform's (the "+{0}" of the video offer).
  engine::Handle<engine::Component> adsConfirmAdditionalInfo;
  Framework::LocalizableString additionalWinStr;
  engine::Handle<MiniGameConfigAdditionalInfo> miniGameConfigAdditionalInfo;
  Framework::LocalizableString contentStr;
  engine::Handle<engine::Label> contentLabel;
  engine::Handle<engine::Animator> shuffleCards;
  float shuffleCardsAnimTime = 2.5f;
  float openCardAnimTime = 1.2f;
  float closeCardAnimTime = 0.8f;
  std::string openCardAudioEvent;
  int shuffleCardsHash = 0;
  engine::Handle<engine::GameObject> playButton;
  engine::Handle<engine::GameObject> inputBlocker;
  std::vector<engine::Handle<UIMiniGameCard>> cards;
  std::vector<std::shared_ptr<UIMiniGameCardData>> dataList;
  std::vector<std::shared_ptr<UIMiniGameCardData>> tempList;
  std::vector<engine::Handle<UIMiniGameCard>> clickedCards;
  bool finished = false;
  int32_t sum = 0;

 protected:
  void Awake() override;

 private:
  engine::Routine PlayRoutine();
  engine::Routine TurnRoutine(engine::Handle<UIMiniGameCard> card);
  void SetShown(const engine::Handle<engine::GameObject>& object, bool shown);
  void SendTracker();
  void Claim(bool watchedVideo);
  bool listening_ = false;
};

}  // namespace Lanternfall::UI
