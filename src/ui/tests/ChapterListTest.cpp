/*
 * Checks the chapter list from its pure layout up to a chapter switch. The layout tests call a
 * static function that turns open and configured chapters into cells, and the button test covers
 * label and click. The fixture then builds a view by hand over a logged-in session: a tap on a
 * chapter stores its number in the confirm config, the confirm's right button calls JumpToChapter,
 * and that reads the number and either switches the episode through the server or reloads the
 * game. Locked and later buttons stop at a hint.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "ScreenTestSupport.h"
#include "SessionScreenTest.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/testing/ScreenHarness.h"
#include "engine/ui/testing/UIFactory.h"
#include "engine/ui/text/Label.h"
#include "game/exceptions/CEC_Progression.h"
#include "game/shell/GameGlobalConfig.h"
#include "game/shell/GameGlobalConfigManager.h"
#include "ui/config/UIConfirmConfig.h"
#include "ui/core/UIEventTrigger.h"
#include "ui/dialogs/UIConfirmView.h"
#include "ui/names/HintView.h"
#include "ui/templates/NameTemplates.h"
#include "ui/screens/UIChapterButton.h"
#include "ui/screens/UIChapterListView.h"
#include "ui/templates/DialogTemplates.h"
#include "ui/toolkit/UIList.h"

namespace {

using engine::GameObject;
using engine::UIFactory;
using Lanternfall::UI::UIChapterButton;
using Lanternfall::UI::UIChapterListView;
using Element = UIChapterListView::Element;
// Short names let the expected layouts below read as rows of cells.
constexpr auto O = UIChapterListView::OpenChapter;
constexpr auto L = UIChapterListView::LockedChapter;
constexpr auto B = UIChapterListView::RowBreak;
constexpr auto M = UIChapterListView::LaterChapters;
constexpr auto C = UIChapterListView::CurrentChapter;

TEST(ChapterLayoutTest, ChaptersRowBreaksAndTheLaterButton) {
  struct Case {
    const char* name;
    // The last entry of open is the current chapter, by position and not by size: open {4, 2}
    // makes 2 current and leaves 4 plainly open. A chapter in all that is not in open is locked.
    std::vector<int32_t> open, all;
    // The later button appears when this exceeds the last configured chapter. With 5 chapters a
    // total of 8 adds it, while 2 against a last chapter of 2, or 1 against 2, does not.
    int32_t total;
    // A break goes before each position that is a multiple of this, counted from 0 and leaving out
    // the first. With 3 and eight chapters the breaks fall at positions 3 and 6, before chapters 4
    // and 7. The later button counts as a position too: after three chapters it sits at 3 and gets
    // a break. A value of 1 or 0 gives none.
    int cellsPerLine;
    std::vector<Element> want;
  };
  const std::vector<Case> cases = {
      {"current 3 of 5, three a row, 8 announced", {1, 2, 3}, {1, 2, 3, 4, 5}, 8, 3,
       {{O, 1}, {O, 2}, {C, 3}, {B}, {L, 4}, {L, 5}, {M}}},
      {"three a row: breaks before 4 and 7", {1}, {1, 2, 3, 4, 5, 6, 7, 8}, 8, 3,
       {{C, 1}, {L, 2}, {L, 3}, {B}, {L, 4}, {L, 5}, {L, 6}, {B}, {L, 7}, {L, 8}}},
      {"two a row: breaks before 3 and 5", {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, 0, 2,
       {{O, 1}, {O, 2}, {B}, {O, 3}, {O, 4}, {B}, {C, 5}}},
      {"the later button takes a row break at its own position", {1}, {1, 2, 3}, 9, 3,
       {{C, 1}, {L, 2}, {L, 3}, {B}, {M}}},
      {"last chapter equal to the total: no later button", {1}, {1, 2}, 2, 3, {{C, 1}, {L, 2}}},
      {"last chapter above the total: no later button", {1, 2}, {1, 2}, 1, 3, {{O, 1}, {C, 2}}},
      {"one a row: no breaks at all", {1, 2}, {1, 2, 3}, 0, 1, {{O, 1}, {C, 2}, {L, 3}}},
      {"no row length: no breaks", {1}, {1, 2}, 0, 0, {{C, 1}, {L, 2}}},
      {"configuration order is kept", {4, 2}, {4, 2, 6}, 0, 3, {{O, 4}, {C, 2}, {L, 6}}},
      {"nothing open", {}, {1, 2}, 0, 3, {{L, 1}, {L, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(UIChapterListView::Layout(c.open, c.all, c.total, c.cellsPerLine), c.want);
  }
}

TEST(ChapterButtonTest, TheLabelIsTheLocalizedTextOfPrefixAndNumber) {
  // Declared first so that the directory outlives the texts, which are given its path.
  engine::test::TempDir dir;
  DialogTest::ShippedTexts texts(dir.path());
  engine::Engine runtime;
  auto* button = GameObject::Create("Chapter")->AddComponent<UIChapterButton>();
  button->chapterLabel = UIFactory::CreateLabel("Label", button->transform(), "unset");
  button->localizableString = "NO_SUCH_CHAPTER_";
  // The number is appended to the prefix and the result is looked up as a text id. Because this id
  // has no text, the label shows the id itself and so reveals how it was put together.
  button->SetIndex(12);
  EXPECT_EQ(button->Index(), 12);
  EXPECT_EQ(button->chapterLabel->text(), "NO_SUCH_CHAPTER_12") << "a missing id reads as itself";
  std::vector<int> clicks;
  button->onClicked.AddListener([&](int index) { clicks.push_back(index); });
  // The click carries the number given to SetIndex to the listeners, so a listener need not know
  // the button.
  button->OnClicked();
  EXPECT_EQ(clicks, std::vector<int>{12});
}

// The chapter list over a logged-in player of the sample season (episodes
// 1 and 2, the player at 1), with the shared confirm and the hint popup.
class ChapterListTest : public UiTest::SessionScreenTest {
 protected:
  // Each row holds a text id and then its translations. Only chapter 1 has a row, so chapter 2
  // shows its bare id, which the opening test relies on.
  ChapterListTest()
      : SessionScreenTest(
            "TEST_CHAPTER_1|Chapter one|Chapitre un\nTEST_LOCKED|Locked|Verrouillé\nTEST_LATER|Soon|Bientôt\n"
            "TEST_SWITCH|Replay?|Rejouer ?\n") {}

  void SetUp() override {
    SessionScreenTest::SetUp();
    UIFactory::CreateEventSystem();
    confirm = Lanternfall::UI::DialogTemplates::BuildConfirmView();
    auto config = std::make_shared<Lanternfall::GameGlobalConfig>();
    // Larger than 2, the last chapter of the sample season, so the list ends with the later
    // button.
    config->totalChapters = 5;
    Lanternfall::GameGlobalConfigManager::Instance().SetCurrentConfig(config);
    view = BuildView();
    hintView = Lanternfall::UI::NameTemplates::EnsureHintView();
    h.Step();
  }
  void TearDown() override {
    // The config manager is shared by the whole process, so a config left here would change the
    // layout in tests that run afterwards.
    Lanternfall::GameGlobalConfigManager::Instance().SetCurrentConfig(nullptr);
    SessionScreenTest::TearDown();
  }

  // A chapter template under the list's content, bound to the view's handler.
  GameObject* Template(const char* name, Lanternfall::UI::UIList* list, UIChapterListView* v,
                       void (UIChapterListView::*handler)(int), const char* handlerName) {
    engine::Button* button = UIFactory::CreateButton(name, list->content.Get(), "", {80, 40});
    // Chapter templates chain two listeners: the engine button calls the chapter's OnClicked, and
    // that passes the chapter's number to the view's handler. A null handler leaves a plain button
    // without a chapter component, as the row break and the later button need.
    if (handler) {
      auto* chapter = button->gameObject()->AddComponent<UIChapterButton>();
      chapter->localizableString = "TEST_CHAPTER_";
      chapter->chapterLabel = button->gameObject()->GetComponentInChildren<engine::Label>(true);
      chapter->onClicked.AddPersistentListener(v, handlerName, handler);
      button->onClick().AddPersistentListener(chapter, "OnClicked", &UIChapterButton::OnClicked);
    }
    return button->gameObject();
  }
  // Wires root, content, list, five item templates and confirm config to one view. The root is
  // left inactive at the end, so a test that finds it active knows that Open showed it.
  UIChapterListView* BuildView() {
    Lanternfall::UI::UIEventTrigger* trigger = nullptr;
    GameObject* root = ViewRoot("ChapterList", trigger);
    GameObject* content = UIFactory::CreateRect("Content", root->transform(), {600, 400})->gameObject();
    auto* list = content->AddComponent<Lanternfall::UI::UIList>();
    list->content = content->transform();
    auto* v = root->AddComponent<UIChapterListView>();
    v->trigger = trigger;
    v->list = list;
    v->cellsPerLine = 3;
    v->hintLocked = Framework::LocalizableString("TEST_LOCKED");
    v->hintLater = Framework::LocalizableString("TEST_LATER");
    // The order matters. The later button is taken below by its index 3, so a template inserted
    // ahead of it would bind that handler to the wrong one.
    list->itemStyles = {
        engine::Handle<GameObject>(Template("Open", list, v, &UIChapterListView::OnChapterClicked, "OnChapterClicked")),
        engine::Handle<GameObject>(
            Template("Locked", list, v, &UIChapterListView::OnLockedChapterClicked, "OnLockedChapterClicked")),
        engine::Handle<GameObject>(Template("Break", list, v, nullptr, nullptr)),
        engine::Handle<GameObject>(Template("Later", list, v, nullptr, nullptr)),
        engine::Handle<GameObject>(
            Template("Current", list, v, &UIChapterListView::OnChapterClicked, "OnChapterClicked")),
    };
    auto* later = list->itemStyles[3]->GetComponent<engine::Button>();
    // This button has no chapter number to pass, so the view's handler is bound straight to the
    // engine button with a fixed argument of 0.
    later->onClick().AddPersistentListener(v, "OnLaterChapterClicked", &UIChapterListView::OnLaterChapterClicked, 0);
    // The templates sit under the same content as the items made from them, so they are switched
    // off to keep them from showing or taking taps.
    for (auto& style : list->itemStyles) style->SetActive(false);
    auto* config = root->AddComponent<Lanternfall::UI::UIConfirmConfig>();
    config->contentString = Framework::LocalizableString("TEST_SWITCH");
    // The right button passes no chapter number. JumpToChapter finds it in the config's ExtraData,
    // where the tap on a chapter left it.
    config->onRightButtonClicked.AddPersistentListener(v, "JumpToChapter", &UIChapterListView::JumpToChapter);
    v->confirmConfig = config;
    root->SetActive(false);
    return v;
  }
  // Each item's template name and, for a chapter, its number and label.
  std::vector<std::string> Items() {
    std::vector<std::string> out;
    for (int i = 0; i < view->list->Count(); ++i) {
      GameObject* item = (*view->list)[i];
      // Cuts the name at the first parenthesis to get back the template's name. A name without one
      // stays whole, since find then returns npos and substr takes everything.
      std::string text = item->name().substr(0, item->name().find('('));
      if (auto* chapter = item->GetComponent<UIChapterButton>(); chapter && text != "Break" && text != "Later")
        text += " " + std::to_string(chapter->Index()) + " " + chapter->chapterLabel->text();
      out.push_back(text);
    }
    return out;
  }
  // Built from the name of the item now in the list, so it needs an opened view and goes stale
  // when the list is rebuilt.
  std::string ItemPath(int i) { return "Screen/ChapterList/Content/" + (*view->list)[i]->name(); }
  // The scene's layout puts the buttons side by side.
  void OpenSpread() {
    view->Open();
    // The buttons are 80 wide and placed 120 apart, at x -250, -130 and -10 for the first three.
    // The gap of 40 keeps them from overlapping, so a click lands on the item it names.
    for (int i = 0; i < view->list->Count(); ++i)
      (*view->list)[i]->GetComponent<engine::RectTransform>()->SetAnchoredPosition({-250.0f + 120.0f * i, 0});
    h.Step();
  }
  // Leaves out the tap and the confirm: it stores the episode as a tap would, calls what the right
  // button calls, and runs the session until nothing is pending.
  void Switch(int episode) {
    view->confirmConfig->ExtraData = episode;
    view->JumpToChapter();
    UntilIdle();
  }

  ScreenTest::InstalledFlow flow;
  // Runs on the runtime of the base fixture, which is complete before this member is built.
  engine::ScreenHarness h{*session.runtime};
  Lanternfall::UI::UIConfirmView* confirm = nullptr;
  UIChapterListView* view = nullptr;
  Lanternfall::UI::HintView* hintView = nullptr;
};

TEST_F(ChapterListTest, OpeningListsTheSeasonFromTheSessionAndRebuildsEachTime) {
  // The second opening must give the same three items. A list that was not emptied first would
  // hold six.
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(opening);
    view->Open();
    EXPECT_TRUE(view->gameObject()->activeSelf());
    // The player is at episode 1, so chapter 1 is current and 2 is locked, and the total of 5 adds
    // the later button. Three cells fill one row exactly, so there is no row break.
    EXPECT_EQ(Items(), (std::vector<std::string>{"Current 1 Chapter one", "Locked 2 TEST_CHAPTER_2", "Later"}));
  }
  EXPECT_TRUE(h.LogContains("ChapterList open!"));
}

TEST_F(ChapterListTest, TappingTheCurrentChapterAsksThenSwitchesAndLoadsIt) {
  OpenSpread();
  ASSERT_EQ(h.Click(ItemPath(0)), engine::ScreenHarness::TapResult::Tapped);
  h.Step();
  ASSERT_TRUE(confirm->gameObject()->activeSelf());
  EXPECT_EQ(h.LabelText("UIConfirmView/Panel/Content"), "Replay?");
  EXPECT_EQ(std::any_cast<int>(view->confirmConfig->ExtraData), 1);
  ASSERT_EQ(h.Click("UIConfirmView/Panel/RightButton"), engine::ScreenHarness::TapResult::Tapped);
  // The switch goes on after the tap, with a server request and then the stage change, so the
  // checks wait until all of it has finished.
  UntilIdle();
  EXPECT_EQ(session.http->Count("SwitchEpisode"), 1u) << "the switch reached the server";
  // The order is part of the check: the old stage is unloaded before the chosen episode loads.
  EXPECT_EQ(host->calls, (std::vector<std::string>{"UnloadEpisodeStage", "LoadEpisode S01E01"}));
  EXPECT_TRUE(session.alert->codes.empty());
  h.Step();
  EXPECT_FALSE(confirm->gameObject()->activeSelf()) << "the confirm closes itself";
}

TEST_F(ChapterListTest, LockedAndLaterButtonsOnlyShowTheirHint) {
  OpenSpread();
  // Each hint shows on the name views' hint popup.
  std::vector<std::string> hints;
  // Item 1 is the locked chapter 2 and item 2 the later button.
  for (int item : {1, 2}) {
    ASSERT_EQ(h.Click(ItemPath(item)), engine::ScreenHarness::TapResult::Tapped);
    EXPECT_TRUE(hintView->gameObject()->activeSelf());
    hints.push_back(hintView->m_hintText->text());
  }
  EXPECT_EQ(hints, (std::vector<std::string>{"Locked", "Soon"}));
  h.Step();
  EXPECT_FALSE(confirm->gameObject()->activeSelf());
  // No chapter was stored, so JumpToChapter would have nothing to act on.
  EXPECT_FALSE(view->confirmConfig->ExtraData.has_value());
  UntilIdle();
  EXPECT_EQ(session.http->Count("SwitchEpisode"), 0u);
  EXPECT_TRUE(host->calls.empty());
}

TEST_F(ChapterListTest, RefusedSwitchesReloadTheGame) {
  // A later episode is refused without an action.
  Switch(2);
  EXPECT_EQ(flow->reloads, 1);
  EXPECT_TRUE(session.alert->codes.empty());
  // An episode the season lacks goes to the error alert, whose button refuses.
  Switch(99);
  // The count runs on over both switches. It stays at 1 from the first refusal until the alert's
  // button raises it to 2.
  EXPECT_EQ(flow->reloads, 1) << "not before the alert's button";
  ASSERT_EQ(session.alert->codes,
            std::vector<int32_t>{static_cast<int32_t>(LnF::Game::Exceptions::CEC_Progression::WrongCurrentEpisode)});
  session.alert->PressAll();
  EXPECT_EQ(flow->reloads, 2);
  // Both refusals happen before a request is sent, and the stage that is loaded stays untouched.
  EXPECT_EQ(session.http->Count("SwitchEpisode"), 0u);
  EXPECT_TRUE(host->calls.empty());
}

TEST_F(ChapterListTest, AcceptingWithoutAChosenChapterDoesNothing) {
  view->confirmConfig->ExtraData.reset();
  EXPECT_NO_THROW(view->JumpToChapter());
  // ExtraData can hold a value of any type. A string in place of the int must be ignored just like
  // an empty value, without a failed cast escaping to the caller.
  view->confirmConfig->ExtraData = std::string("3");
  EXPECT_NO_THROW(view->JumpToChapter());
  UntilIdle();
  EXPECT_EQ(flow->reloads, 0);
  EXPECT_EQ(session.http->Count("SwitchEpisode"), 0u);
}

}  // namespace
