/*
 * Checks the energy labels and the daily-energy popup against a test session, with the server's
 * own record of the player giving the expected texts. Energy is changed through the session's
 * player, then the update event is raised by hand and the labels are compared with that record.
 * The popup depends on two things in order: the daily claim sets a flag, and the first-action
 * event shows the view and uses the flag up. Both screens subscribe to objects that outlive them,
 * so the tests also destroy them and raise the events again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SessionScreenTest.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/testing/ScreenHarness.h"
#include "engine/ui/testing/UIFactory.h"
#include "engine/ui/text/Label.h"
#include "foundation/util/events/EventCenter.h"
#include "game/data/PlayerSave.h"
#include "game/shell/GameFirstActionEvent.h"
#include "game/shell/Player.h"
#include "localization/manager/LocalizationManager.h"
#include "story/text/DialogInput.h"
#include "ui/core/UIEventTrigger.h"
#include "ui/screens/UIDailyEnergyView.h"
#include "ui/screens/UIEnergy.h"

namespace {

using engine::GameObject;
using engine::UIFactory;
using Lanternfall::UI::UIDailyEnergyView;
using Lanternfall::UI::UIEnergy;

class EnergyScreensTest : public UiTest::SessionScreenTest {
 protected:
  // Each row holds an id, the English text and the French text. With 5 of 30 energy, TEST_ENERGY
  // reads "5/30" in English and "5 sur 30" in French.
  EnergyScreensTest() : SessionScreenTest("TEST_ENERGY|{0}/{1}|{0} sur {1}\nTEST_BONUS|+{0}|bonus {0}\n") {}

  UIEnergy* BuildEnergy(bool active = true) {
    GameObject* object = GameObject::Create("Energy");
    // The component is added while its object is inactive, so enabling it can't run before the
    // labels and strings are set. The last SetActive then enables it fully wired, or leaves it
    // untouched if active is false.
    object->SetActive(false);
    auto* energy = object->AddComponent<UIEnergy>();
    energy->energyLabel = UIFactory::CreateLabel("Daily", canvas, "unset");
    energy->bonusLabel = UIFactory::CreateLabel("Bonus", canvas, "unset");
    energy->energyStr = Framework::LocalizableString("TEST_ENERGY");
    energy->bonusStr = Framework::LocalizableString("TEST_BONUS");
    object->SetActive(active);
    return energy;
  }
  // The server's record of the player, as the oracle of what the labels show.
  std::string ServerDaily() {
    return std::to_string(session.ServerEnergy()) + "/" + std::to_string(MaxDaily());
  }
  std::string ServerBonus() {
    auto profile = session.ServerProfile();
    const auto* record =
        profile->gameData->gameDataList->Find(LnF::Game::Data::PlayerSaveProxy::DefaultProxyTypeKey);
    auto save = record ? std::dynamic_pointer_cast<LnF::Game::Data::PlayerSave>(*record) : nullptr;
    // If the record is missing or has another type the result is "+-1", so a failed lookup shows
    // up as a recognisable text in the comparison.
    return "+" + std::to_string(save ? save->currentBonusEnergy : -1);
  }
  int32_t MaxDaily() { return session.Center().NewPlayerConfig()->maxDailyEnergy; }
  static void EnergyChanged() { Lanternfall::Player::Instance()->onEnergyUpdated.Invoke(); }
};

TEST_F(EnergyScreensTest, TheEnergyLabelsFollowTheEnergyWhileEnabledAndCatchUpWhenEnabledAgain) {
  UIEnergy* energy = BuildEnergy();
  EXPECT_EQ(energy->energyLabel->text(), ServerDaily());
  EXPECT_EQ(energy->bonusLabel->text(), ServerBonus());

  bool claimed = false;
  session.Player().OnClaimAdEnergy(0, [&](bool ok) { claimed = ok; });
  ASSERT_TRUE(claimed);
  UntilIdle();
  EnergyChanged();
  EXPECT_EQ(energy->energyLabel->text(), ServerDaily());
  EXPECT_EQ(energy->bonusLabel->text(), ServerBonus());
  // Kept as the known old text, to tell a label that stayed still from one that followed the
  // change.
  const std::string shown = energy->energyLabel->text();

  energy->gameObject()->SetActive(false);
  claimed = false;
  session.Player().ClaimOneTimeFreeEnergy([&](bool ok) { claimed = ok; });
  ASSERT_TRUE(claimed);
  UntilIdle();
  EnergyChanged();
  // Guards the next check: if the server's energy had not changed, an unchanged label would prove
  // nothing.
  ASSERT_NE(ServerDaily(), shown);
  EXPECT_EQ(energy->energyLabel->text(), shown) << "not followed while disabled";
  energy->gameObject()->SetActive(true);
  EXPECT_EQ(energy->energyLabel->text(), ServerDaily()) << "refreshed on enable";
  EXPECT_EQ(energy->bonusLabel->text(), ServerBonus());

  // The player's event lives on after the label's object, so the subscription has to end with the
  // object, or the next invoke would reach a destroyed component.
  engine::Object::DestroyImmediate(energy->gameObject());
  EXPECT_NO_THROW(EnergyChanged()) << "a destroyed label is no longer told";
}

TEST_F(EnergyScreensTest, TheEnergyLabelsFollowTheLanguageEvenWhileDisabled) {
  UIEnergy* energy = BuildEnergy(false);
  EXPECT_EQ(energy->energyLabel->text(), "unset") << "never enabled, never filled";
  energy->gameObject()->SetActive(true);
  // One enabling followed by a disabling is enough: the language change below must still reach the
  // labels, unlike an energy change, which waits for the next enabling.
  energy->gameObject()->SetActive(false);
  Framework::LocalizationManager::SetCurrentLanguage("fr");
  EXPECT_EQ(energy->energyLabel->text(),
            std::to_string(session.ServerEnergy()) + " sur " + std::to_string(MaxDaily()));
  // The French text has no plus sign, so the first character is cut off: "+3" gives "bonus 3".
  EXPECT_EQ(energy->bonusLabel->text(), "bonus " + ServerBonus().substr(1));
  engine::Object::DestroyImmediate(energy->gameObject());
  EXPECT_NO_THROW(Framework::LocalizationManager::SetCurrentLanguage("en"));
}

TEST_F(EnergyScreensTest, WithoutALoggedInPlayerTheLabelsStayAsTheyAre) {
  // The world is cleared before building because the labels are first filled when the object is
  // enabled.
  host->world = nullptr;
  UIEnergy* energy = nullptr;
  EXPECT_NO_THROW(energy = BuildEnergy());
  EXPECT_EQ(energy->energyLabel->text(), "unset");
}

// The daily-energy popup.

class DailyEnergyViewTest : public EnergyScreensTest {
 protected:
  // Wires the popup by hand: the trigger from ViewRoot, the label it fills and a button whose
  // click calls OnButtonClicked on the view.
  UIDailyEnergyView* BuildView() {
    Lanternfall::UI::UIEventTrigger* trigger = nullptr;
    GameObject* root = ViewRoot("UIDailyEnergyView", trigger);
    engine::Label* label = UIFactory::CreateLabel("Energy", root->transform(), "unset");
    engine::Button* button = UIFactory::CreateButton("Button", root->transform(), "OK");
    auto* view = root->AddComponent<UIDailyEnergyView>();
    view->trigger = trigger;
    view->energyLabel = label;
    button->onClick().AddPersistentListener(view, "OnButtonClicked", &UIDailyEnergyView::OnButtonClicked);
    return view;
  }
  static void FirstAction() {
    Vantorel::Events::EventCenter::Instance().Publish(nullptr, Lanternfall::GameFirstActionEvent(), true);
  }
  size_t Handlers() {
    return Vantorel::Events::EventCenter::Instance().HandlerCount<Lanternfall::GameFirstActionEvent>();
  }
};

TEST_F(DailyEnergyViewTest, ItShowsOncePerRefillAtTheFirstStoryLine) {
  // Handlers may already be registered for this event, so the test compares with the count before
  // building rather than with a fixed number.
  const size_t before = Handlers();
  UIDailyEnergyView* view = BuildView();
  EXPECT_FALSE(view->gameObject()->activeSelf()) << "hidden when it wakes";
  EXPECT_EQ(Handlers(), before + 1);

  session.Player().OnClaimDailyEnergy();
  ASSERT_TRUE(session.Center().IsNeedDailyRewardClaimedShow()) << "the refill sets the flag";
  const int inputBefore = Framework::DialogInput::GetInputCount();
  session.Center().DoFirstAction();
  EXPECT_TRUE(view->gameObject()->activeSelf());
  EXPECT_EQ(view->energyLabel->text(), std::to_string(MaxDaily()));
  EXPECT_EQ(Framework::DialogInput::GetInputCount(), inputBefore + 1) << "it blocks the story's input";
  engine::PlayerPrefs::Reload();
  // The reload makes the value come from storage, and the default of -1 tells a missing key from a
  // stored 0.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("IsNeedDailyRewardClaimedShow", -1), 0) << "stored at once";

  view->OnButtonClicked();
  EXPECT_FALSE(view->gameObject()->activeSelf());
  EXPECT_EQ(Framework::DialogInput::GetInputCount(), inputBefore);

  // A second first-action event finds the flag cleared, so the popup stays hidden until another
  // refill sets it.
  FirstAction();
  EXPECT_FALSE(view->gameObject()->activeSelf()) << "the flag was used up";

  engine::Object::DestroyImmediate(view->gameObject());
  EXPECT_EQ(Handlers(), before) << "unregistered with the view";
  // The flag is set again with no view left. That it is still true after the event shows that the
  // view clears it, not the act of publishing.
  session.Center().SetIsNeedDailyRewardClaimedShow(true);
  EXPECT_NO_THROW(FirstAction());
  EXPECT_TRUE(session.Center().IsNeedDailyRewardClaimedShow()) << "nobody showed it";
}

}  // namespace
