/*
 * Exercises the pause and menu overlays of a story scene: making them from registered templates,
 * hiding and showing the pause button, sliding the menu button, closing the menu by hand or by its
 * own wait, and going home. Each test begins in a freshly loaded scene with an empty builder and
 * reaches the overlays through the static GetView, so the scene and the registered templates
 * decide what it finds. Time is advanced with the harness's Step and StepSeconds, and states are
 * read shortly before and after a deadline. The menu tests swap in an animator controller that
 * counts how often hiding starts.
 */
#include <memory>
#include <string>

#include "DialogTestSupport.h"
#include "ScreenTestSupport.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/events/InputSwitch.h"
#include "stage/camera/CameraController.h"
#include "stage/camera/Fade.h"
#include "stage/services/BuiltinTemplates.h"
#include "ui/screens/MenuView.h"
#include "ui/screens/PauseView.h"
#include "ui/screens/StoryPauseButton.h"
#include "ui/templates/ScreenTemplates.h"

namespace {

using namespace Lanternfall::UI;
using Tap = engine::ScreenHarness::TapResult;

// Counts the entries into the menu's hide state.
class HideCounter : public engine::StateMachineBehaviour {
 public:
  void OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo&, int) override { ++entries; }
  int entries = 0;
};

// Puts an empty story scene under the dialog fixture, so an overlay found by a test was made by
// GetView and not by the scene.
class StoryOverlaysTest : public DialogTest::DialogFixture {
 public:
  void SetUp() override {
    // The base set-up goes first: the EventSystem looked up below is not created here and has to
    // exist by then.
    DialogFixture::SetUp();
    engine::SceneManager::Register("OverlayTestStory", [](engine::Scene&) {});
    engine::SceneManager::Register("OverlayTestTitle", [](engine::Scene&) {});
    // The input stays with the player across the scenes of the story and the title.
    engine::Object::DontDestroyOnLoad(h.Find("EventSystem"));
    // The EventSystem must be marked to survive before this load, or clicks would have no input
    // afterwards. The step lets the load take effect before a test asks for a view.
    engine::SceneManager::LoadScene("OverlayTestStory");
    h.Step();
  }

  // Shows the pause overlay, which GetView makes if the scene has none yet, and steps a frame so
  // it can be clicked. The pointer is good only until the scene holding the overlay is replaced.
  PauseView* ShownPause() {
    PauseView* pause = PauseView::GetView();
    pause->SetPauseButtonActive(true);
    h.Step();
    return pause;
  }

  // The menu with a controller of the same shape as the shipped one whose
  // hide state counts its entries.
  MenuView* CountingMenu(float hideSeconds) {
    auto controller = std::make_shared<engine::AnimatorController>("Counting");
    controller->AddParameter(MenuView::kHideTrigger, engine::AnimatorControllerParameterType::Trigger);
    auto show = std::make_shared<engine::AnimationClip>("Show");
    show->set_length(0.2f);
    auto hide = std::make_shared<engine::AnimationClip>("Hide");
    hide->set_length(hideSeconds);
    auto& layer = controller->AddLayer("Base");
    layer.AddState("Show", show);
    auto& hidden = layer.AddState("Hide", hide);
    // Keeping the behaviour of the Hide state gives the tests a count of started hides, which the
    // active flag of the menu alone could not tell apart.
    counter = hidden.AddStateMachineBehaviour<HideCounter>();
    // Hide leaves by exit time and needs no trigger, so the animator is back in Show for the next
    // opening and a later hide counts as a new entry.
    hidden.AddTransition("Show").hasExitTime = true;
    layer.AddAnyStateTransition("Hide").conditions.push_back(
        {engine::AnimatorConditionMode::If, MenuView::kHideTrigger, 0.0f});
    // The hide time is set to the length of the new clip, because the view's value came from the
    // clips of the controller being replaced. If the two differed, the menu would go away before
    // or after its animation ends.
    MenuView* menu = MenuView::GetView();
    menu->animator->set_runtimeAnimatorController(controller);
    menu->animatorHideTime = hideSeconds;
    return menu;
  }

  // Collects the delays of the requests to go home and passes them to onGoHome where a test sets
  // it.
  ScreenTest::InstalledFlow flow;
  // Null until CountingMenu has run.
  std::shared_ptr<HideCounter> counter;
};

TEST_F(StoryOverlaysTest, OverlaysAreMadeHiddenFromTheirTemplatesAndFoundAgainAfterTheirSceneGoes) {
  // A handle is used because the overlay is destroyed further down: it then tests false, where a
  // raw pointer would dangle.
  engine::Handle<PauseView> pause = PauseView::GetView();
  ASSERT_TRUE(pause);
  EXPECT_EQ(pause->gameObject()->name(), "PauseCanvas");
  EXPECT_FALSE(pause->gameObject()->activeSelf());
  // Asking again returns the same overlay and makes no second copy.
  EXPECT_EQ(PauseView::GetView(), pause.Get());
  MenuView* menu = MenuView::GetView();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->gameObject()->name(), "MenuCanvas");
  EXPECT_FALSE(menu->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(menu->animatorHideTime, 0.25f) << "the second clip's length";

  // Loading the same scene by name still replaces it, and the overlay goes with the old one.
  engine::SceneManager::LoadScene("OverlayTestStory");
  h.Step();
  PauseView* again = PauseView::GetView();
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(pause) << "the first overlay went with its scene";
  EXPECT_EQ(again->gameObject()->name(), "PauseCanvas") << "a copy, never the template itself";
}

TEST_F(StoryOverlaysTest, WithoutTemplateOrSceneViewThereIsNoOverlay) {
  // An empty factory takes the template away, and the scene holds no view either, so both ways to
  // an overlay fail. The registry is reached by static calls, so the real builders are put back
  // below.
  Framework::BuiltinTemplates::Register(PauseView::kResourceName, {});
  Framework::BuiltinTemplates::Register(MenuView::kResourceName, {});
  EXPECT_EQ(PauseView::GetView(), nullptr);
  EXPECT_EQ(MenuView::GetView(), nullptr);
  StoryPauseButton().ShowPauseButton();  // the story's calls do nothing then
  Framework::BuiltinTemplates::Register(PauseView::kResourceName,
                                        [] { return ScreenTemplates::BuildPauseCanvas()->gameObject(); });
  Framework::BuiltinTemplates::Register(MenuView::kResourceName,
                                        [] { return ScreenTemplates::BuildMenuCanvas()->gameObject(); });
  // The earlier null result is not remembered: once the template is back, the lookup succeeds.
  EXPECT_NE(PauseView::GetView(), nullptr);
}

TEST_F(StoryOverlaysTest, ShowPauseButtonOnlyUndoesItsOwnHide) {
  StoryPauseButton story;
  PauseView* pause = ShownPause();
  // Hiding the overlay directly leaves m_HidePauseBtn unset, and ShowPauseButton acts only on that
  // mark.
  pause->SetPauseButtonActive(false);
  story.ShowPauseButton();
  EXPECT_FALSE(pause->gameObject()->activeSelf()) << "hidden some other way, it stays hidden";

  pause->SetPauseButtonActive(true);
  story.HidePauseButton();
  EXPECT_FALSE(pause->gameObject()->activeSelf());
  EXPECT_TRUE(pause->m_HidePauseBtn);
  // A second hide finds the button already hidden and must keep the mark. Hides are not counted,
  // so one ShowPauseButton undoes both.
  story.HidePauseButton();
  story.ShowPauseButton();
  EXPECT_TRUE(pause->gameObject()->activeSelf());
  EXPECT_FALSE(pause->m_HidePauseBtn);
}

TEST_F(StoryOverlaysTest, MenuButtonSlidesOutAndBackAndShowingTheOverlayPutsItHomeAtOnce) {
  PauseView* pause = ShownPause();
  const engine::Vector2 home = pause->menuButtonAnchorPosition;
  const engine::Vector2 out = home + pause->menuButtonMovePosition;
  pause->HideMenuButton();
  // The slide is still under way at 0.25 s and finished by 0.55 s, so the first check wants a
  // point strictly between the ends and the second the exact end.
  h.StepSeconds(0.25);
  const engine::Vector2 halfway = pause->menuButtonTransform->anchoredPosition();
  EXPECT_GT(halfway.y, home.y);
  EXPECT_LT(halfway.y, out.y);
  h.StepSeconds(0.3);
  EXPECT_EQ(pause->menuButtonTransform->anchoredPosition(), out);

  // No step lies between showing the overlay and the check, so the button must jump home inside
  // the call instead of sliding.
  pause->SetPauseButtonActive(false);
  pause->SetPauseButtonActive(true);
  EXPECT_EQ(pause->menuButtonTransform->anchoredPosition(), home);

  pause->HideMenuButton();
  h.StepSeconds(0.6);
  pause->ShowMenuButton();
  // The way back has to be complete within 0.35 s and end exactly on the home position.
  h.StepSeconds(0.35);
  EXPECT_EQ(pause->menuButtonTransform->anchoredPosition(), home);
}

TEST_F(StoryOverlaysTest, MenuClosesByItselfAfterThreeAndAHalfSeconds) {
  ShownPause();
  EXPECT_EQ(h.Click("PauseCanvas/MenuButton"), Tap::Tapped);
  MenuView* menu = CountingMenu(0.25f);
  EXPECT_TRUE(h.IsActive("MenuCanvas"));
  // The wait ends at 3.5 s: at 3.4 s nothing has happened, at 3.55 s the hide has begun. The next
  // 0.3 s outlast the 0.25 s hide, and the last 0.35 s let the menu button slide home.
  h.StepSeconds(3.4);
  EXPECT_EQ(counter->entries, 0);
  EXPECT_TRUE(h.IsActive("MenuCanvas"));
  h.StepSeconds(0.15);
  EXPECT_EQ(counter->entries, 1);
  EXPECT_TRUE(menu->isClosing);
  h.StepSeconds(0.3);
  EXPECT_FALSE(h.IsActive("MenuCanvas"));
  EXPECT_FALSE(menu->isClosing);
  h.StepSeconds(0.35);
  EXPECT_EQ(PauseView::GetView()->menuButtonTransform->anchoredPosition(),
            PauseView::GetView()->menuButtonAnchorPosition);
}

TEST_F(StoryOverlaysTest, ClosingByHandDuringTheWaitHidesOnceAndEndsTheWait) {
  ShownPause();
  h.Click("PauseCanvas/MenuButton");
  // The long hide makes the two closes overlap: closed by hand at 3.0 s, the menu is hiding until
  // about 4.0 s, so the 3.5 s deadline falls inside it.
  CountingMenu(1.0f);
  h.StepSeconds(3.0);
  EXPECT_EQ(h.Click("MenuCanvas/Panel/CloseButton"), Tap::Tapped);
  h.StepSeconds(0.7);
  EXPECT_EQ(counter->entries, 1) << "the wait's own close, at 3.5 s, finds the menu closing";
  h.StepSeconds(0.5);
  EXPECT_FALSE(h.IsActive("MenuCanvas"));
  // Long enough for a leftover wait to fire and count a second hide.
  h.StepSeconds(4.0);
  EXPECT_EQ(counter->entries, 1);

  // Opened again, it waits its own 3.5 s.
  h.Click("PauseCanvas/MenuButton");
  // 3.3 s lies before the new deadline and 3.6 s after it, so a wait carried over from the first
  // opening would show up here.
  h.StepSeconds(3.3);
  EXPECT_EQ(counter->entries, 1);
  h.StepSeconds(0.3);
  EXPECT_EQ(counter->entries, 2);
}

TEST_F(StoryOverlaysTest, HomeButtonFadesToBlackGoesHomeAndTurnsInputBackOn) {
  // A small stage for the fade: the main camera with its controller and a Fade beneath it.
  engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
  cameraObject->AddComponent<engine::Camera>()->SetMain(true);
  auto* controller = cameraObject->AddComponent<Framework::CameraController>();
  engine::GameObject* fadeObject = engine::GameObject::Create("Fade");
  fadeObject->transform()->SetParent(cameraObject->transform(), false);
  auto* fade = fadeObject->AddComponent<Framework::Fade>();
  (void)controller;
  // Only a request without delay loads the title, so a wrong delay would also fail the scene check
  // at the end.
  flow->onGoHome = [](float delay) {
    if (delay == 0) engine::SceneManager::LoadScene("OverlayTestTitle");
  };
  ShownPause();
  h.Click("PauseCanvas/MenuButton");
  h.Step();
  EXPECT_EQ(h.Click("MenuCanvas/Panel/HomeButton"), Tap::Tapped);
  h.Step();
  EXPECT_FALSE(engine::InputSwitch::IsInputEnabled());
  EXPECT_TRUE(fade->isFading());
  // The fade takes about a second. Going home must not be requested at 0.9 s and must have been
  // requested once by 1.1 s.
  h.StepSeconds(0.9);
  EXPECT_TRUE(flow->goHomeDelays.empty());
  h.StepSeconds(0.2);
  EXPECT_EQ(flow->goHomeDelays, (std::vector<float>{0.0f}));
  // The title was loaded from within the callback, and this step lets the new scene take over
  // before input and scene are checked.
  h.Step();
  EXPECT_TRUE(engine::InputSwitch::IsInputEnabled()) << "input is back on at the title";
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "OverlayTestTitle");
}

}  // namespace
