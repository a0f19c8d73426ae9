/*
 * Checks how a choice offers its options, confirms a pick and starts the chosen node, and how an
 * affinity check opens its secret scene. The tests cache option texts under a command id, set the
 * player's position with At and play a small story written as JSON. They then tap the menu or call
 * the recorded view's callbacks. Results are read from the screen and from the journal behind
 * Seen(), which is cleared before the step under test so that just its entries remain. Frames
 * moves time on, so the number of frames decides which delays have passed.
 */
#include "LineTestSupport.h"
#include "engine/device/Log.h"
#include "engine/tests/TestSupport.h"
#include "engine/ui/events/InputSwitch.h"
#include "game/shell/GameGlobalConfigManager.h"
#include "stage/services/BuiltinTemplates.h"
#include "story/commands/AffinityCheck.h"
#include "story/commands/Choice.h"
#include "story/text/MenuDialog.h"
#include "story/text/SayDialog.h"
#include "story/text/MenuDialogEntry.h"

namespace story_test {
namespace {

using Framework::Choice;
using Framework::MenuDialog;
using Framework::MenuDialogEntry;

// The type is AFFINITYCHOICE for every record made here, including the one the affinity check
// uses. The position of a text in the list ties it to the target node at the same position.
std::shared_ptr<LnF::Game::SerializableData::DetailCommandConfig> Options(int32_t id, std::vector<std::string> texts) {
  auto record = std::make_shared<LnF::Game::SerializableData::DetailCommandConfig>();
  record->commandId = id;
  record->commandType = LnF::Game::Config::CommandType::AFFINITYCHOICE;
  std::vector<Kestrix::BaseGame::Nullable<std::string>> list(texts.begin(), texts.end());
  record->texts = list;
  return record;
}

// A target node with a single command. Held(200, 2) makes node 2, named N2, with command 200; when
// that branch starts, "200" appears in Seen(), which is how the tests tell which node was chosen.
std::string Held(int id, int node) {
  return R"({"itemId": )" + std::to_string(node) + R"(, "m_NodeName": "N)" + std::to_string(node) +
         R"(", "m_CommandList": [{"type": "Rec", "itemId": )" + std::to_string(id) + R"(, "mode": "hold"}]})";
}

class ChoiceTest : public LineFixture {
 protected:
  // The player's position at a key command of the sample season.
  void At(int32_t episode, int32_t commandId, int32_t index) {
    auto& p = h.Progression();
    p.currentEpisode = episode;
    p.currentCommandId = commandId;
    p.runtime_command_idx = index;
    p.runtime_branch_idx = 0;
  }
  // The sample episode's choice 112, its targets the nodes given.
  void PlayChoice(const std::string& targets, const std::string& extraNodes) {
    // The targets go into the document as raw JSON, so a test can pass null for a missing node.
    Play(R"({"itemId": 1, "m_NodeName": "Harbor", "m_CommandList": [{"type": "AffinityChoice", "itemId": 112, "m_TargetNodes": )" +
         targets + "}]}, " + extraNodes);
    Frames(4);
  }
  std::string Option(int i) const { return "MenuDialog/Option" + std::to_string(i); }
  // A tap on an option, then the confirmation's time.
  void Pick(int i) {
    ASSERT_EQ(screen->Click(Option(i)), engine::ScreenHarness::TapResult::Tapped);
    // APickIsConfirmedAfterADelayWithInputOff sees the menu close within four frames, so six reach
    // past the confirmation.
    Frames(6);
  }
  // Takes the first choice in the story, as the documents that use it hold one. The affinity check
  // is found this way too.
  Choice* TheChoice() { return dynamic_cast<Choice*>(story->gameObject()->GetComponentsInChildren<Choice>(true).front()); }
};

// Text 1 belongs to the null target and gets no button, so texts 0 and 2 fill buttons 0 and 1.
// Tapping button 1 must still submit 2, the place in the target list; submitting the button's
// number would lead to the missing node.
TEST_F(ChoiceTest, OptionsKeepTheirIndicesWhenATargetIsMissing) {
  Cache({Options(112, {"Alone", "Never shown", "With Tobin"})});
  At(1, 112, 11);
  PlayChoice("[2, null, 3]", Held(200, 2) + ", " + Held(300, 3));
  EXPECT_EQ(screen->LabelText(Option(0)), "Alone");
  EXPECT_EQ(screen->LabelText(Option(1)), "With Tobin");
  EXPECT_FALSE(screen->IsActive(Option(2)));
  Pick(1);
  EXPECT_EQ(TheChoice()->selectedIndex(), 2) << "the second option submits index 2";
}

// No position is set with At, because nothing is picked here.
TEST_F(ChoiceTest, FourButtonsShowFourOfFiveOptions) {
  Cache({Options(112, {"a", "b", "c", "d", "e"})});
  PlayChoice("[2, 3, 4, 5, 6]", Held(200, 2) + ", " + Held(300, 3) + ", " + Held(400, 4) + ", " + Held(500, 5) +
                                    ", " + Held(600, 6));
  // The expected texts are counted up from 'a': button 2 shows 'a' + 2, which is "c". The fifth
  // option, "e", has no button.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(screen->LabelText(Option(i)), std::string(1, static_cast<char>('a' + i)));
  EXPECT_EQ(MenuDialog::activeMenuDialog()->entries().size(), 4u);
  // AddOption reports a full menu by returning null, so its result must be checked before use.
  EXPECT_EQ(MenuDialog::activeMenuDialog()->AddOption("f", nullptr, 5, nullptr, 0.8f), nullptr) << "all in use";
}

// A tap leaves the options up for 0.3 s with input off; then the boxes and
// the menu close, the pick is checked and the chosen node starts.
TEST_F(ChoiceTest, APickIsConfirmedAfterADelayWithInputOff) {
  Cache({Options(112, {"Alone", "With Tobin"})});
  At(1, 112, 11);
  PlayChoice("[2, 3]", Held(200, 2) + ", " + Held(300, 3));
  // Put up by hand so that the test can see the pick close it together with the menu.
  Framework::SayDialog::GetSayDialog()->gameObject()->SetActive(true);
  // Command 112 left its own entry when it started; without this it would stand before the entries
  // of the pick.
  journal().events.clear();
  ASSERT_EQ(screen->Click(Option(0)), engine::ScreenHarness::TapResult::Tapped);
  EXPECT_FALSE(engine::InputSwitch::IsInputEnabled());
  Frames(1);
  EXPECT_TRUE(screen->IsActive(Option(1))) << "still up";
  EXPECT_TRUE(screen->IsActive("SayDialog"));
  // A second tap during the confirmation is turned away, so it cannot replace the first pick.
  EXPECT_EQ(screen->Click(Option(1)), engine::ScreenHarness::TapResult::InputDisabled);
  Frames(3);
  EXPECT_FALSE(screen->IsActive("MenuDialog"));
  EXPECT_FALSE(screen->IsActive("SayDialog"));
  Frames(1);
  // Input comes back after the menu has gone; were it on any earlier, a tap could still reach an
  // option.
  EXPECT_TRUE(engine::InputSwitch::IsInputEnabled());
  Frames(4);
  // The pick is recorded before the branch runs: the chapter entry, with episode 1 and command
  // 114, comes ahead of the first command of node 2.
  EXPECT_EQ(Seen(), (std::vector<std::string>{"chapter 1 1 114", "200"}));
  EXPECT_EQ(h.Center().PlayerProgression()->currentAffinityPoint(), 10);
}

// Out of energy the shop opens and the choice is offered again; the chosen
// branch starts only after a paid pick.
TEST_F(ChoiceTest, TooLittleEnergyOffersTheChoiceAgainAfterTheShop) {
  Cache({Options(112, {"Alone", "With Tobin"})});
  At(1, 112, 11);
  // Both stores of energy are emptied, so that neither can pay for the pick.
  h.Save().currentEnergy = 0;
  h.Save().currentBonusEnergy = 0;
  PlayChoice("[2, 3]", Held(200, 2) + ", " + Held(300, 3));
  journal().events.clear();
  Pick(0);
  Frames(6);
  // The second "112" is the choice command starting again after the shop.
  EXPECT_EQ(Seen(), (std::vector<std::string>{"shop OpenEnergyShop", "112"})) << "the branch has not started";
  EXPECT_EQ(screen->LabelText(Option(0)), "Alone") << "offered again";
  // The unpaid pick has not moved the player's position on from the choice.
  EXPECT_EQ(h.Center().PlayerProgression()->currentCommandId(), 112);
  h.Save().currentEnergy = 100;
  journal().events.clear();
  Pick(0);
  Frames(4);
  EXPECT_EQ(Seen(), (std::vector<std::string>{"chapter 1 1 114", "200"}));
  // The paid pick costs 10: 100 - 10 = 90. The earlier pick, which was refused, has charged
  // nothing to this amount.
  EXPECT_EQ(Energy(), 90);
}

// A choice's own menu stays the menu of later choices until it is destroyed.
TEST_F(ChoiceTest, AChoicesMenuServesLaterChoices) {
  Cache({Options(112, {"One"}), Options(113, {"Two"})});
  Play(R"({"itemId": 1, "m_NodeName": "A", "m_CommandList": [{"type": "Choice", "itemId": 112, "m_TargetNodes": [3]}]},
          {"itemId": 2, "m_NodeName": "B", "m_CommandList": [{"type": "Choice", "itemId": 113, "m_TargetNodes": [3]}]},
          )" + Held(300, 3),
       false);
  // A second instance of the built-in template. Its own name keeps its option paths apart from
  // those of the default menu, which is found as "MenuDialog".
  engine::GameObject* customObject = engine::Object::Instantiate(Framework::BuiltinTemplates::Get("MenuDialog"));
  customObject->SetName("CustomMenu");
  auto* custom = customObject->GetComponent<MenuDialog>();
  custom->Initialize();
  auto* first = dynamic_cast<Choice*>(CommandWithId(112));
  auto* second = dynamic_cast<Choice*>(CommandWithId(113));
  first->m_SetMenuDialog = custom;
  // Executed directly, so the test itself sets the order in which the two choices show.
  first->Execute([](Framework::Command*) {});
  Frames(2);
  EXPECT_EQ(screen->LabelText("CustomMenu/Option0"), "One");
  // Frees the buttons, so the next option lands on Option0 again, but leaves this menu the active
  // one.
  custom->Disable();
  second->Execute([](Framework::Command*) {});
  Frames(2);
  EXPECT_EQ(screen->LabelText("CustomMenu/Option0"), "Two") << "kept by a choice without a menu of its own";
  // The second choice has used the custom menu and has not made a default one beside it.
  EXPECT_EQ(screen->Find("MenuDialog"), nullptr);
  engine::Object::DestroyImmediate(customObject);
  EXPECT_EQ(MenuDialog::activeMenuDialog(), nullptr);
  // With no active menu left, the choice falls back to the default one.
  second->Execute([](Framework::Command*) {});
  Frames(2);
  EXPECT_EQ(screen->LabelText("MenuDialog/Option0"), "Two");
}

TEST_F(ChoiceTest, OverrideTextsStayUntilTheButtonIsDisabledAndNamesStayLiteral) {
  // A name that looks like a writer tag and rich text; it has to reach the label exactly as the
  // player typed it.
  h.remote->DataContext()->ProfileName = std::string("{w}<b>");
  h.Progression().petName = std::string("Rex");
  MenuDialog* menu = MenuDialog::GetMenuDialog();
  menu->gameObject()->SetActive(true);
  MenuDialogEntry* entry = menu->AddOption("Hi {playerName}", nullptr, 0, nullptr, 0.8f);
  Frames(1);
  EXPECT_EQ(screen->LabelText(Option(0)), "Hi {w}<b>");
  // The placeholders in an override are filled in just as those in an option's own text are.
  entry->SetOverrideText("{playerName} and {petName}");
  entry->Show("Other", nullptr, 0.8f);
  EXPECT_EQ(screen->LabelText(Option(0)), "{w}<b> and Rex") << "the next Show keeps the override";
  menu->AddOption("Second", nullptr, 1, nullptr, 0.8f);
  // A semicolon divides the text among the buttons: "x;y" gives "x" to button 0 and "y" to button
  // 1. Text without one, such as "both" below, is not divided.
  menu->SetOverrideText("x;y");
  EXPECT_EQ(screen->LabelText(Option(0)), "x");
  EXPECT_EQ(screen->LabelText(Option(1)), "y");
  menu->SetOverrideText("both");
  EXPECT_EQ(screen->LabelText(Option(1)), "both");
  menu->Disable();
  menu->gameObject()->SetActive(true);
  menu->AddOption("Fresh", nullptr, 0, nullptr, 0.8f);
  EXPECT_EQ(screen->LabelText(Option(0)), "Fresh") << "disabled: the override is gone";
}

// The secret-scene view and the shop's key offer.
class RecordingSecretScene : public Framework::ISecretSceneView, public Framework::IIAPItem {
 public:
  void Show(bool isSuccess, std::function<void()> left, std::function<void()> right) override {
    journal().Add(std::string("secret Show ") + (isSuccess ? "success" : "short"));
    // Kept so that a test can choose main or secret at the moment it wants.
    main = std::move(left);
    secret = std::move(right);
  }
  float Hide(bool isMainStory) override {
    journal().Add(std::string("secret Hide ") + (isMainStory ? "main" : "secret"));
    // The length of the hide, which a branch waits for. Three frames are too few for it and twelve
    // are enough.
    return 1.0f;
  }
  void Activate() override {}
  Offer TryGetShopOffer(const std::string& categoryId, const std::string& slotId) override {
    journal().Add("shop TryGetShopOffer " + categoryId + " " + slotId);
    // Null until a test sets it, which the check takes as no offer found.
    return offer;
  }
  void BuyIAP(const Offer&, std::function<void(bool, Reward)> onBought) override {
    journal().Add("shop BuyIAP");
    // The purchase stays pending until the test calls this with its outcome.
    bought = std::move(onBought);
  }
  std::function<void()> main, secret;
  Offer offer;
  std::function<void(bool, Reward)> bought;
};

class AffinityCheckTest : public ChoiceTest {
 protected:
  void SetUp() override {
    ChoiceTest::SetUp();
    Framework::StoryServices::Current().secretSceneView = secretScene;
    Framework::StoryServices::Current().iapItem = secretScene;
    // The check takes the ids of the key's offer from this config; they come back in the journal
    // as "keys key_slot".
    auto config = std::make_shared<Lanternfall::GameGlobalConfig>();
    config->categoryId = std::string("keys");
    config->slotId = std::string("key_slot");
    Lanternfall::GameGlobalConfigManager::Instance().SetCurrentConfig(config);
    Cache({Options(208, {"", ""})}, 2);
    At(2, 208, 7);
  }
  void TearDown() override {
    // The manager is a process-wide instance, so a config left in it would reach later tests.
    Lanternfall::GameGlobalConfigManager::Instance().SetCurrentConfig(nullptr);
    ChoiceTest::TearDown();
  }
  // Target 0, node 2 with command 200, is the secret scene; target 1, node 3 with command 300, is
  // the main story. The check asks for 10 points.
  void PlayCheck(bool continueMain = false) {
    Play(R"({"itemId": 1, "m_NodeName": "Pier", "m_CommandList": [{"type": "AffinityCheck", "itemId": 208,
             "m_TargetNodes": [2, 3], "m_RequiredScore": 10, "m_SecretSceneName": "ss_pier_song",
             "m_continueMain": )" +
         std::string(continueMain ? "true" : "false") + "}]}, " + Held(200, 2) + ", " + Held(300, 3));
  }
  void Keys(int32_t count) { (*h.Save().secretSceneKeys)[1] = count; }
  void Points(int32_t points) { h.Progression().currentAffinityPoint = points; }
  std::shared_ptr<RecordingSecretScene> secretScene = std::make_shared<RecordingSecretScene>();
};

TEST_F(AffinityCheckTest, TheSecretSceneOpensWithPointsOrAKey) {
  struct Case {
    const char* name;
    int32_t points;
    int32_t keys;
    const char* shown;
  };
  // Exactly 10 points meet the required 10, so the limit itself is enough. With a key the view is
  // still told that the points are short, and the scene opens all the same.
  const Case cases[] = {
      {"enough points", 10, 0, "secret Show success"},
      {"a key", 0, 1, "secret Show short"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Points(c.points);
    Keys(c.keys);
    PlayCheck();
    EXPECT_EQ(Seen(), (std::vector<std::string>{"208", c.shown}));
    journal().events.clear();
    secretScene->secret();
    // The hide starts at once, while the branch waits until it is over.
    EXPECT_EQ(Seen(), std::vector<std::string>{"secret Hide secret"});
    Frames(12);
    EXPECT_EQ(Seen(), (std::vector<std::string>{"secret Hide secret", "chapter 1 2 209", "200"})) << "no purchase";
    EXPECT_EQ(TheChoice()->selectedIndex(), 0);
    // The pick has moved the position on, so each case ends by removing its story and going back
    // to command 208.
    engine::Object::DestroyImmediate(story->gameObject());
    At(2, 208, 7);
    journal().events.clear();
  }
}

TEST_F(AffinityCheckTest, ShortOfBothTheKeyIsBoughtFirst) {
  Points(0);
  Keys(0);
  secretScene->offer = std::make_shared<Kestrix::BaseGame::KestrixShopOffer>();
  PlayCheck();
  journal().events.clear();
  secretScene->secret();
  // The view is not hidden yet: the branch is held until the purchase reports back.
  EXPECT_EQ(Seen(), (std::vector<std::string>{"shop TryGetShopOffer keys key_slot", "shop BuyIAP"}));
  Keys(1);  // what the redeemed purchase grants
  secretScene->bought(true, nullptr);
  Frames(12);
  EXPECT_EQ(Seen(), (std::vector<std::string>{"shop TryGetShopOffer keys key_slot", "shop BuyIAP", "secret Hide secret",
                                              "chapter 1 2 209", "200"}));
}

TEST_F(AffinityCheckTest, AMissingOfferOrAFailedPurchaseLeavesTheViewUp) {
  engine::test::LogCapture log;
  Points(0);
  Keys(0);
  PlayCheck();
  journal().events.clear();
  // There is no offer yet, so the press ends in an error and BuyIAP is not reached.
  secretScene->secret();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "BundleId not found!"));
  secretScene->offer = std::make_shared<Kestrix::BaseGame::KestrixShopOffer>();
  // The view is still up and can be pressed again, which is why the offer is looked up twice in
  // the journal.
  secretScene->secret();
  secretScene->bought(false, nullptr);
  // Long enough for a hide and a branch to show, as in the tests above, so their absence means
  // something.
  Frames(12);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Buy IAP failed!"));
  EXPECT_EQ(Seen(), (std::vector<std::string>{"shop TryGetShopOffer keys key_slot", "shop TryGetShopOffer keys key_slot",
                                              "shop BuyIAP"}))
      << "no hide, no branch";
}

TEST_F(AffinityCheckTest, TheMainStoryWaitsForTheHideUnlessToldToContinue) {
  for (bool continueMain : {false, true}) {
    SCOPED_TRACE(continueMain);
    PlayCheck(continueMain);
    journal().events.clear();
    secretScene->main();
    Frames(3);
    // Told to continue, the main branch starts while the view is still hiding. Otherwise three
    // frames bring nothing but the hide.
    const std::vector<std::string> early = continueMain
                                               ? std::vector<std::string>{"secret Hide main", "chapter 1 2 211", "300"}
                                               : std::vector<std::string>{"secret Hide main"};
    EXPECT_EQ(Seen(), early);
    Frames(10);
    // Both settings end with the same entries in the same order; just the time of the branch
    // differs.
    EXPECT_EQ(Seen(), (std::vector<std::string>{"secret Hide main", "chapter 1 2 211", "300"}));
    EXPECT_EQ(TheChoice()->selectedIndex(), 1);
    engine::Object::DestroyImmediate(story->gameObject());
    At(2, 208, 7);
  }
}

}  // namespace
}  // namespace story_test
