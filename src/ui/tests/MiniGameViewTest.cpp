// The card mini game over the logged-in player of the data facades, with the
// shipped texts and the sample season's cards.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "DialogTestSupport.h"
#include "assetcache/cache/LoadManager.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/core/RectTransform.h"
#include "game/config/MiniGameConfig.h"
#include "game/tests/FacadeTestSupport.h"
#include "story/game/MiniGameCardData.h"
#include "ui/helpers/UIEventAudioPlayer.h"
#include "ui/minigame/MiniGameServices.h"
#include "ui/minigame/UIMiniGameView.h"

namespace {

using namespace Lanternfall::UI;

// Stands in for the video and tracking services so that tests can choose the outcome of a video
// and read back what was sent. PlayVideo answers through done before it returns, so a claim that
// depends on a video needs no waiting for the video itself.
class RecordingServices final : public IMiniGameServices {
 public:
  void PlayVideo(std::function<void(bool)> done) override {
    ++videos;
    done(watched);
  }
  void SendMiniGameTracker(const std::string& itemId, int32_t itemAmount, int32_t isClaim) override {
    // Stored in parameter order, so a lost game reads as {"2", score, 0}: item id, amount, claim
    // flag.
    trackers.emplace_back(itemId, itemAmount, isClaim);
  }
  bool watched = true;
  int videos = 0;
  std::vector<std::tuple<std::string, int32_t, int32_t>> trackers;
};

// It is a component so that it can sit on a scene object, and an IEnergyAmountDisplay so that the
// view can write to it. The starting -1 tells "SetEnergy was not called" apart from a real amount
// of 0.
class EnergyDisplay final : public engine::Component, public IEnergyAmountDisplay {
 public:
  void SetEnergy(int value) override { energy = value; }
  int energy = -1;
};

class MiniGameViewTest : public ::testing::Test {
 protected:
  // The alert views and the sample cards are in place before the screen is built, and the screen's
  // fields are all set before the first Step runs a frame. The log is cleared last, so LogContains
  // in a test sees what the test itself caused and not the setup.
  MiniGameViewTest() {
    // Logging is off unless DIALOG_LOG is set in the environment; its value does not matter, even
    // an empty one turns logging on.
    engine::Log::SetEnabled(getenv("DIALOG_LOG") != nullptr);
    IMiniGameServices::Install(services);
    engine::UIFactory::CreateEventSystem();
    DialogTemplates::BuildAlertView();
    DialogTemplates::BuildEnergyAlertView();
    LoadSampleCards();
    BuildScreen();
    h.Step();
    h.ClearLog();
  }
  // The installed services and the assets in LoadManager are reached through statics and would
  // outlast the fixture, so both are cleared by hand before the next test starts.
  ~MiniGameViewTest() override {
    IMiniGameServices::Install(nullptr);
    for (const auto& key : Framework::LoadManager::Instance()->Keys()) Framework::LoadManager::Instance()->UnloadAsset(key);
    engine::Log::SetEnabled(true);
  }

  // The card looks as the "minigame" bundle holds them: names, characters, the bad eel.
  void LoadSampleCards() {
    struct Look {
      const char* id;
      const char* name;
      const char* character;
      bool bad;
    } looks[] = {{"card_lantern", "CARD_LANTERN", "CHARACTER_MARA", false},
                 {"card_compass", "CARD_COMPASS", "CHARACTER_TOBIN", false},
                 {"card_gull", "CARD_GULL", "CHARACTER_NERINE", false},
                 {"card_anchor", "CARD_ANCHOR", "CHARACTER_TOBIN", false},
                 {"card_eel", "CARD_EEL", "CHARACTER_NERINE", true}};
    // Each asset carries just a card's look and its bad flag. The energy a card is worth is not
    // set here and reaches the tests through Data()->score.
    for (const auto& l : looks) {
      auto data = std::make_shared<Lanternfall::MiniGameCardData>();
      data->cardName = std::string(l.name);
      data->characterName = std::string(l.character);
      data->icon = std::make_shared<engine::Sprite>(std::string(l.id) + "_icon", nullptr, engine::SpriteRect{0, 0, 16, 16});
      data->isBad = l.bad;
      // The key is the card id, the same string the tests later read from Data()->id.
      Framework::LoadManager::Instance()->SetAsset<Lanternfall::MiniGameCardData>(l.id, data);
    }
  }

  // Every slot gets a controller of its own from here. The state names must match the list in
  // StateOf, which answers "?" for a state it does not know.
  static std::shared_ptr<engine::AnimatorController> CardStates() {
    auto controller = std::make_shared<engine::AnimatorController>("Card");
    auto& layer = controller->AddLayer("Base");
    for (const char* state : {"Idle", "CardOpen", "Card_FlipError", "CardClose"}) layer.AddState(state);
    return controller;
  }

  // The name becomes one part of the path by which the harness finds an object, so renaming a
  // child can break a lookup such as "Screen/GoOn/Content".
  engine::GameObject* Child(engine::Transform* parent, const std::string& name) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->AddComponent<engine::RectTransform>()->SetParent(parent, false);
    return object;
  }

  // Builds the whole screen in code and wires it into the view field by field. The two confirm
  // boxes hang directly under the canvas, not under the view's root, which is why their paths
  // start with "Screen/GoOn" and "Screen/Offer".
  void BuildScreen() {
    engine::Canvas* canvas = engine::UIFactory::CreateCanvas("Screen");
    engine::GameObject* root = Child(canvas->transform(), "UIMiniGameView");
    view = root->AddComponent<UIMiniGameView>();
    // Takes and returns the concrete config type, because the confirm configs still need their
    // confirmView set afterwards, a field reached through UICustomConfirmConfig. The content is a
    // text key; the tests compare the English text that it leads to.
    auto configs = [&](auto* config, const char* content) {
      config->contentString = std::string(content);
      return config;
    };
    view->backEndAlert = configs(root->AddComponent<UIAlertConfig>(), "MINIGAME_BAD_CARD");
    view->playedAlert = configs(root->AddComponent<UIAlertConfig>(), "MINIGAME_PLAYED");
    view->energyAlert = root->AddComponent<UIEnergyAlertConfig>();
    auto* goOn = configs(root->AddComponent<UICustomConfirmConfig>(), "MINIGAME_GO_ON");
    goOn->confirmView = DialogTemplates::BuildCustomConfirmView("GoOn", canvas->transform());
    view->confirm = goOn;
    auto* offer = configs(root->AddComponent<UICustomConfirmConfig>(), "MINIGAME_COLLECT");
    offer->confirmView = DialogTemplates::BuildCustomConfirmView("Offer", canvas->transform());
    view->adsConfirm = offer;
    // One component is kept under two types: the view writes through the interface, the test reads
    // display->energy.
    display = Child(root->transform(), "AdsEnergy")->AddComponent<EnergyDisplay>();
    view->adsConfirmAdditionalInfo = display;
    view->additionalWinStr = std::string("MINIGAME_PERFECT");
    engine::GameObject* info = Child(root->transform(), "LastCard");
    auto* infoView = info->AddComponent<MiniGameConfigAdditionalInfo>();
    infoView->card = Child(info->transform(), "Card")->AddComponent<engine::Image>();
    infoView->energy = Child(info->transform(), "Energy")->AddComponent<engine::Label>();
    view->miniGameConfigAdditionalInfo = infoView;
    view->contentStr = std::string("MINIGAME_RULES");
    view->contentLabel = Child(root->transform(), "Rules")->AddComponent<engine::Label>();
    engine::GameObject* table = Child(root->transform(), "Table");
    auto* shuffle = table->AddComponent<engine::Animator>();
    auto tableStates = std::make_shared<engine::AnimatorController>("Table");
    tableStates->AddLayer("Base").AddState("Cards_move");
    shuffle->set_runtimeAnimatorController(tableStates);
    view->shuffleCards = shuffle;
    view->openCardAudioEvent = "Play_Card_Flip";
    view->playButton = Child(root->transform(), "PlayButton");
    view->inputBlocker = Child(root->transform(), "InputBlocker");
    // Five slots for the five sample cards. Their order in view->cards is the index that Slot,
    // StateOf and Turn use, and before the shuffle slot i holds card i of the sample list.
    for (int i = 0; i < 5; ++i) {
      engine::GameObject* slot = Child(table->transform(), "Card" + std::to_string(i));
      auto* card = slot->AddComponent<UIMiniGameCard>();
      card->front = Child(slot->transform(), "Front")->AddComponent<engine::Image>();
      auto* animator = slot->AddComponent<engine::Animator>();
      animator->set_runtimeAnimatorController(CardStates());
      card->animator = animator;
      view->cards.emplace_back(card);
    }
  }

  UIMiniGameCard* Slot(size_t i) const { return view->cards[i].Get(); }
  // Asks layer 0, the single layer that CardStates adds, and returns the first known name that
  // fits.
  std::string StateOf(size_t i) const {
    const auto info = Slot(i)->animator->GetCurrentAnimatorStateInfo(0);
    for (const char* name : {"Idle", "CardOpen", "Card_FlipError", "CardClose"})
      if (info.IsName(name)) return name;
    return "?";
  }
  // The slots holding good cards after the shuffle, and the bad one's.
  std::vector<size_t> GoodSlots() const {
    // Reads the data dealt to the slots, so the view must have been opened first. The shuffle
    // moves cards between slots: take the list after PlayAndShuffle and do not keep it for the
    // next game.
    std::vector<size_t> out;
    for (size_t i = 0; i < view->cards.size(); ++i)
      if (!Slot(i)->Data()->isBadCard) out.push_back(i);
    return out;
  }
  // The caller needs a dealt table with a bad card on it; 99 is no slot's index and must not be
  // passed on to Turn.
  size_t BadSlot() const {
    for (size_t i = 0; i < view->cards.size(); ++i)
      if (Slot(i)->Data()->isBadCard) return i;
    return 99;
  }
  // Play, and wait for the cards to turn face down and shuffle.
  void PlayAndShuffle() {
    view->Play();
    // 3.4 s in total: the two waits one after the other and 0.1 s of margin, so that the last
    // animation has ended when a test looks at the cards.
    h.StepSeconds(0.8 + 2.5 + 0.1);
  }
  // Calls the card's click handler directly instead of tapping the screen, so nothing lying over
  // the card, such as an open confirm box, can catch the tap. The wait then covers the turning and
  // what follows it.
  void Turn(size_t slot) {
    Slot(slot)->OnCardClicked();
    h.StepSeconds(1.2 + 0.1);
  }
  bool Active(const engine::Handle<engine::GameObject>& object) const { return object->activeSelf(); }
  // Adds both energy stores, so a test of a reward does not depend on which of them it was paid
  // into.
  int64_t Energy() { return fh.Save().currentEnergy + fh.Save().currentBonusEnergy; }

  // The order of these members matters: texts takes the folder of fh and h takes its runtime, so
  // fh must be constructed first and, in turn, is destroyed last.
  facade_test::FacadeHarness fh;
  DialogTest::ShippedTexts texts{fh.folder.path()};
  engine::ScreenHarness h{*fh.runtime};
  std::shared_ptr<RecordingServices> services = std::make_shared<RecordingServices>();
  UIMiniGameView* view = nullptr;
  EnergyDisplay* display = nullptr;
};

TEST_F(MiniGameViewTest, OpeningDealsEveryCardFaceUpWithTheRules) {
  view->Open();
  h.Step();
  EXPECT_TRUE(h.LogContains("UIMiniGameView open!"));
  // The bad card's character, the last good card's, and every card's energy (the bad one's too).
  EXPECT_EQ(view->contentLabel->text(), "Turn the cards but keep away from Nerine! Tobin and friends hold 70 energy.");
  const std::vector<std::string> ids = {"card_lantern", "card_compass", "card_gull", "card_anchor", "card_eel"};
  for (size_t i = 0; i < ids.size(); ++i) {
    SCOPED_TRACE(ids[i]);
    // No shuffle has run yet, so the cards lie in the order of the sample list.
    EXPECT_EQ(Slot(i)->Data()->id, ids[i]);
    EXPECT_EQ(Slot(i)->front->sprite(), Slot(i)->Data()->frontSprite);
    // Slot 4 holds the eel, the bad card, which shows its face through a state of its own.
    EXPECT_EQ(StateOf(i), i == 4 ? "Card_FlipError" : "CardOpen");
  }
  // The gull brings 20 of the 70 energy that the four good cards hold together; the other three
  // share 50.
  EXPECT_EQ(Slot(2)->Data()->score, 20);
  EXPECT_TRUE(Active(view->playButton));
  EXPECT_TRUE(Active(view->inputBlocker));
  // While the table lies open all five cards count as clicked. The shuffle empties this list, as
  // the shuffle test checks, and with that the cards can be turned in play.
  EXPECT_EQ(view->clickedCards.size(), 5u);
}

TEST_F(MiniGameViewTest, BeforeTheNextPeriodOnlyTheNoticeShows) {
  // Moves the next period 3600 past the login time, so the game is not available when Open asks.
  fh.Save().nextUpdateMiniGameEnergy = facade_test::FacadeHarness::kLoginTime + 3600;
  view->Open();
  h.Step();
  EXPECT_EQ(h.LabelText("UIAlertView/Panel/Content"), "The card game comes back tomorrow.");
  EXPECT_FALSE(h.LogContains("UIMiniGameView open!"));
  // The view gave up before dealing: it has no cards, not just a hidden table.
  EXPECT_TRUE(view->dataList.empty());
}

TEST_F(MiniGameViewTest, TheShuffleDealsTheSameCardsFaceDown) {
  view->Open();
  PlayAndShuffle();
  std::vector<std::string> dealt;
  for (size_t i = 0; i < 5; ++i) {
    dealt.push_back(Slot(i)->Data()->id);
    EXPECT_EQ(StateOf(i), "CardClose");
    // The picture has to move together with the data; a slot that kept its old sprite would show
    // the wrong card when turned.
    EXPECT_EQ(Slot(i)->front->sprite(), Slot(i)->Data()->frontSprite);
  }
  // The order after a shuffle is not known, so the ids are sorted before comparing. A card dealt
  // twice or lost still shows up as a difference.
  std::sort(dealt.begin(), dealt.end());
  EXPECT_EQ(dealt, (std::vector<std::string>{"card_anchor", "card_compass", "card_eel", "card_gull", "card_lantern"}));
  EXPECT_TRUE(view->clickedCards.empty());
  EXPECT_FALSE(Active(view->playButton));
  EXPECT_FALSE(Active(view->inputBlocker));
  EXPECT_FALSE(view->finished);
}

// Turns the good cards one at a time and follows the running sum. The first three each raise the
// question whether to go on; the fourth leaves nothing more to win and leads straight to the offer
// to collect.
TEST_F(MiniGameViewTest, EachGoodCardAsksToGoOnAndTheFourthEndsTheGame) {
  view->Open();
  PlayAndShuffle();
  const auto good = GoodSlots();
  ASSERT_EQ(good.size(), 4u);
  int32_t sum = 0;
  for (size_t turn = 0; turn < 3; ++turn) {
    Turn(good[turn]);
    sum += Slot(good[turn])->Data()->score;
    EXPECT_EQ(view->sum, sum);
    // If the gull happens to be turned first, for example, the text names the gull and says 20
    // energy. The sum is built up in the test because the order of the slots changes with the
    // shuffle.
    EXPECT_EQ(h.LabelText("Screen/GoOn/Content"),
              Slot(good[turn])->Data()->name.localized() + "! You have " + std::to_string(sum) +
                  " energy. Turn another card?");
    EXPECT_EQ(view->miniGameConfigAdditionalInfo->energy->text(), "+" + std::to_string(Slot(good[turn])->Data()->score));
    EXPECT_FALSE(Active(view->inputBlocker));
    // Closes the question so that the check after the fourth card cannot be misled by the box left
    // over from the third.
    view->confirm->Hide();
  }
  Turn(good[3]);
  EXPECT_EQ(view->sum, 70);
  EXPECT_FALSE(h.IsActive("Screen/GoOn")) << "no question after the fourth good card";
  EXPECT_EQ(h.LabelText("Screen/Offer/Content"), "Collect your energy");
  EXPECT_EQ(display->energy, 70);

  // A perfect game offers the extra win text.
  view->Finish(true);
  h.Step();
  EXPECT_EQ(h.LabelText("Screen/Offer/Content"), "Collect your energy and 70 more for a perfect game");
}

// Plays a full game per case and collects it in one of two ways: GameEnd takes the plain reward,
// ViewAds goes through the video first. A watched video gives 100 instead of 70; a skipped one, or
// no service to show it, still pays the 70.
TEST_F(MiniGameViewTest, CollectingClaimsTheTurnedCardsWithOrWithoutTheVideo) {
  struct Case {
    const char* name;
    bool services;
    bool watched;
    int64_t reward;
  } cases[] = {{"collect", true, false, 70}, {"video watched", true, true, 100}, {"video skipped", true, false, 70},
               {"no video service", false, false, 70}};
  for (size_t k = 0; k < std::size(cases); ++k) {
    const auto& c = cases[k];
    SCOPED_TRACE(c.name);
    // The claim of the case before has moved the next period into the future; without this reset
    // Open would show just the notice.
    fh.Save().nextUpdateMiniGameEnergy = 0;
    // The fixture keeps its own reference, so the counters stay readable in the case that installs
    // no service.
    IMiniGameServices::Install(c.services ? services : nullptr);
    services->watched = c.watched;
    const int videosBefore = services->videos;
    view->Open();
    PlayAndShuffle();
    for (size_t slot : GoodSlots()) Turn(slot);
    // The good cards were turned without answering the questions in between, so the last of those
    // is still open here.
    view->confirm->Hide();
    const int64_t before = Energy();
    if (k == 0)
      view->GameEnd();
    else
      view->ViewAds();
    h.Step();
    // Expected videos for the four cases are 0, 1, 1 and 0: GameEnd asks for none, and without a
    // service there is nobody to ask.
    EXPECT_EQ(services->videos - videosBefore, k == 0 || !c.services ? 0 : 1);
    EXPECT_EQ(Energy() - before, c.reward);
    EXPECT_EQ(h.LabelText("UIEnergyAlertView/Panel/Energy"), "+" + std::to_string(c.reward));
    EXPECT_TRUE(view->finished);
    EXPECT_TRUE(fh.alert->codes.empty());
    EXPECT_TRUE(services->trackers.empty()) << "a claim is tracked by the claim itself";
    // The next period starts later: the game is not available again now.
    EXPECT_GT(fh.Save().nextUpdateMiniGameEnergy, fh.Center().ServerTime());
    // The next case reads the same label, so the alert of this one is put away first.
    UIEnergyAlertView::Hide();
  }
}

TEST_F(MiniGameViewTest, ABadCardLosesEverythingAndPlayStartsAgainAtZero) {
  view->Open();
  PlayAndShuffle();
  const size_t good = GoodSlots()[0];
  Turn(good);
  view->confirm->Hide();
  const int32_t score = Slot(good)->Data()->score;
  // Taken before the bad card and used again at the end of the test, so the final 70 proves that
  // the lost score was not paid out by either game.
  const int64_t before = Energy();
  Turn(BadSlot());
  EXPECT_EQ(h.LabelText("UIAlertView/Panel/Content"), "Nerine spoiled the game. Try again!");
  // The loss is tracked with the sum held until then and a claim flag of 0. The new game starts
  // its sum from zero.
  EXPECT_EQ(services->trackers, (std::vector<std::tuple<std::string, int32_t, int32_t>>{{"2", score, 0}}));
  EXPECT_TRUE(view->finished);
  EXPECT_TRUE(Active(view->playButton));
  EXPECT_TRUE(Active(view->inputBlocker));
  EXPECT_EQ(Energy(), before);

  // Plays again on the view as it stands, without another Open.
  PlayAndShuffle();
  EXPECT_EQ(view->sum, 0);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(StateOf(i), "CardClose") << i;
  EXPECT_FALSE(view->finished);
  // The period is not used up: a full game still claims.
  for (size_t slot : GoodSlots()) Turn(slot);
  view->GameEnd();
  h.Step();
  EXPECT_EQ(Energy() - before, 70);
}

// Counts the tracker entries over three visits. Leaving the first time reports 0 energy, a second
// visit without playing adds nothing, and a game broken off after one card reports that card's
// score.
TEST_F(MiniGameViewTest, LeavingBeforeTheEndIsTrackedOncePerGame) {
  view->Open();
  view->Close();
  EXPECT_EQ(services->trackers, (std::vector<std::tuple<std::string, int32_t, int32_t>>{{"2", 0, 0}}));
  view->Open();
  view->Close();
  EXPECT_EQ(services->trackers.size(), 1u) << "no game was played since";

  view->Open();
  PlayAndShuffle();
  Turn(GoodSlots()[1]);
  view->Close();
  // Must stop the test on failure, since the next line indexes the second entry.
  ASSERT_EQ(services->trackers.size(), 2u);
  EXPECT_EQ(std::get<1>(services->trackers[1]), view->sum);
}

TEST_F(MiniGameViewTest, AClaimTheFacadeRefusesReloadsTheGame) {
  view->Open();
  PlayAndShuffle();
  for (size_t slot : GoodSlots()) Turn(slot);
  // The period ended on the server while the player was playing.
  fh.Save().nextUpdateMiniGameEnergy = fh.Center().ServerTime() + 60;
  view->GameEnd();
  // The refusal first shows as an alert. The reload waits for the player to press it, hence the
  // check for 0 reloads before PressAll and 1 after.
  ASSERT_EQ(fh.alert->codes, std::vector<int32_t>{0x100003});
  EXPECT_EQ(fh.flow->reloads, 0);
  fh.alert->PressAll();
  EXPECT_EQ(fh.flow->reloads, 1);
}

TEST_F(MiniGameViewTest, TurningCardsPlaysTheirSound) {
  struct Sounds final : IUISoundPlayer {
    void PlaySFX(const std::string& name, float, float) override { played.push_back(name); }
    std::vector<std::string> played;
  };
  auto sounds = std::make_shared<Sounds>();
  // The sound player is set for the whole program, not for this view, so it is taken out again
  // before the test ends.
  UIEventAudioPlayer::SetSoundPlayer(sounds);
  view->Open();
  PlayAndShuffle();
  Turn(GoodSlots()[0]);
  UIEventAudioPlayer::SetSoundPlayer(nullptr);
  // Compares the whole list: one turned card gives one sound, and neither dealing nor shuffling
  // adds another.
  EXPECT_EQ(sounds->played, std::vector<std::string>{"Play_Card_Flip"});
}

}  // namespace
