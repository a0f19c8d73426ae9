/*
 * Plays the secret scene choice through a screen harness: taps go to objects by path, and frames
 * are stepped so that animations and delayed destruction can happen. Building the canvas registers
 * a hidden prototype, and GetView makes one copy beside it and hands that copy out again until it
 * is gone. Taps lead the copy through its tips to a confirm, where the right button runs the
 * secret scene and the left one asks again before the main story. Hide returns its duration and
 * removes the copy afterwards. StorySecretSceneView, the separate confirm and the album view are
 * covered too.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "assetcache/data/SecretSceneData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/controls/Button.h"
#include "stage/services/BuiltinTemplates.h"
#include "ui/secretscene/AlbumView.h"
#include "ui/secretscene/SecretSceneView.h"
#include "ui/secretscene/StorySecretSceneView.h"
#include "ui/secretscene/UISecretSceneConfirmView.h"
#include "ui/templates/SecretSceneTemplates.h"

namespace {

using namespace Lanternfall::UI;
using Tap = engine::ScreenHarness::TapResult;

// Copies carry the engine's (Clone) suffix, so this path reaches the copy and not the prototype
// beside it.
constexpr const char* kCopy = "SecretSceneCanvas/SecretSceneView(Clone)";

class SecretSceneViewTest : public DialogTest::DialogFixture {
 public:
  std::string At(const std::string& part) const { return std::string(kCopy) + "/" + part; }

  // A shown copy whose show animation is over.
  SecretSceneView* Shown(bool isSuccess) {
    SecretSceneView* view = SecretSceneView::GetView();
    view->Show(isSuccess, [this] { ++mainStory; }, [this] { ++secretScene; });
    // The tip button refuses taps until the show animation ends, so the time steps a little beyond
    // it.
    h.StepSeconds(SecretSceneTemplates::kShowSeconds + 0.05);
    return view;
  }
  void Press(const std::string& path) {
    // A failed ASSERT leaves just this helper, not the calling test, so the path is printed to
    // tell which tap went wrong.
    ASSERT_EQ(h.Click(path), Tap::Tapped) << path;
    h.Step(2);
  }

  // Counters rather than flags, so a branch that runs twice is noticed.
  int mainStory = 0;
  int secretScene = 0;
};

TEST_F(SecretSceneViewTest, WithoutAPrototypeNoCopyIsMadeAndTheStoryIsTold) {
  try {
    SecretSceneView::MakeClone();
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "SecretSceneView prototype is null");
  }
  StorySecretSceneView story;
  // The story side does not let the exception out: it logs the message, and Hide then answers 0
  // because there is no animation to wait for.
  story.Show(true, nullptr, nullptr);
  EXPECT_TRUE(h.LogContains("SecretSceneView prototype is null"));
  EXPECT_FLOAT_EQ(story.Hide(true), 0.0f);
}

TEST_F(SecretSceneViewTest, TheFirstViewIsTheHiddenPrototypeAndCopiesAreMadeBesideIt) {
  SecretSceneView* prototype = SecretSceneTemplates::BuildSecretSceneCanvas();
  EXPECT_EQ(SecretSceneView::registeredPrototype(), prototype);
  EXPECT_FALSE(prototype->gameObject()->activeSelf());

  engine::Handle<SecretSceneView> copy = SecretSceneView::GetView();
  ASSERT_TRUE(copy);
  EXPECT_NE(copy.Get(), prototype);
  EXPECT_EQ(copy->transform()->parent(), prototype->transform()->parent());
  EXPECT_FALSE(copy->gameObject()->activeSelf()) << "a copy starts hidden";
  EXPECT_EQ(SecretSceneView::GetView(), copy.Get());

  // Show activates the copy for the first time, so this is where it wakes. A view that wakes while
  // a prototype is registered must not take its place.
  copy->Show(true, nullptr, nullptr);
  EXPECT_EQ(SecretSceneView::registeredPrototype(), prototype) << "a copy that wakes leaves the prototype alone";
  EXPECT_FALSE(prototype->gameObject()->activeSelf());
  EXPECT_EQ(h.Click(At("TipButton")), Tap::NotInteractable) << "during the show animation";
  h.StepSeconds(SecretSceneTemplates::kShowSeconds + 0.05);
  EXPECT_EQ(h.Click(At("TipButton")), Tap::Tapped);

  engine::Object::Destroy(prototype->gameObject());
  // Destroy takes effect as the frame runs, so the registration is checked after a step.
  h.Step();
  EXPECT_EQ(SecretSceneView::registeredPrototype(), nullptr);
}

TEST_F(SecretSceneViewTest, TapsTurnTheTipsThenOpenTheConfirmOfTheAffinity) {
  struct Case {
    const char* name;
    std::vector<Framework::LocalizableString> tips;
    bool isSuccess;
    const char* confirm;
    const char* content;
  } cases[] = {
      {"one tip, enough points", {"ONLY_TIP"}, true, "SuccessConfirm",
       "You have enough affinity to open the secret scene."},
      {"three tips, too few", {"TIP_A", "TIP_B", "TIP_C"}, false, "FailureConfirm",
       "You do not have enough affinity yet. A key opens the secret scene."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SecretSceneView* prototype = SecretSceneTemplates::BuildSecretSceneCanvas();
    // Set on the prototype before the copy is made, because the copy takes its tips from there.
    prototype->tips = c.tips;
    SecretSceneView* view = Shown(c.isSuccess);
    // With three tips the index runs 0, 1, 2 and the confirm stays closed before each tap; the
    // third tap finds no further tip and opens it. With one tip the first tap does so.
    for (size_t i = 0; i < c.tips.size(); ++i) {
      EXPECT_EQ(h.LabelText(At("TipButton/Tips")), *c.tips[i].stringID);
      EXPECT_EQ(view->tipIndex(), static_cast<int>(i));
      EXPECT_FALSE(h.IsActive(At(c.confirm)));
      Press(At("TipButton"));
    }
    ASSERT_TRUE(h.IsActive(At(c.confirm))) << "the tap on the last tip";
    EXPECT_EQ(h.LabelText(At(std::string(c.confirm) + "/Content")), c.content);
    // The canvas holds both prototype and copy. Removing it at once lets the next case register a
    // fresh prototype and leaves a single object at the copy's path.
    engine::Object::DestroyImmediate(prototype->transform()->parent()->gameObject());
    h.Step();
  }
}

TEST_F(SecretSceneViewTest, LeavingForTheMainStoryIsAskedTwiceAndEachBranchRunsOnce) {
  SecretSceneView* prototype = SecretSceneTemplates::BuildSecretSceneCanvas();
  prototype->tips = {"ONLY_TIP"};
  // Bound in the scene: it stays beside the view's own listeners, in every copy.
  engine::GameObject* marker = engine::GameObject::Create("Marker");
  // Added to the prototype's event before copying; the marker lies outside the copied tree, so the
  // copy's listener still points at this same object.
  prototype->successConfirm->onRightButtonClicked.AddPersistentListener(marker, "SetActive",
                                                                        &engine::GameObject::SetActive, false);
  Shown(true);
  Press(At("TipButton"));

  Press(At("SuccessConfirm/LeftButton"));
  EXPECT_FALSE(h.IsActive(At("SuccessConfirm")));
  ASSERT_TRUE(h.IsActive("UIConfirmView"));
  EXPECT_EQ(h.LabelText("UIConfirmView/Panel/Content"), "Leave the secret scene behind and go on with the main story?");
  Press("UIConfirmView/Panel/LeftButton");  // back to the choice
  // The question has to close and the choice to come back before its buttons are looked up again.
  h.Step(2);
  EXPECT_TRUE(h.IsActive(At("SuccessConfirm")));
  EXPECT_EQ(mainStory + secretScene, 0);

  Press(At("SuccessConfirm/LeftButton"));
  h.Step(2);
  Press("UIConfirmView/Panel/RightButton");
  EXPECT_EQ(mainStory, 1);
  EXPECT_EQ(secretScene, 0);
  EXPECT_FALSE(h.IsActive("UIConfirmView")) << "the double check closes itself";

  // The choice again, after coming back once more: the secret scene, once.
  SecretSceneView::GetView()->ShowConfirm();
  h.Step();
  Press(At("SuccessConfirm/RightButton"));
  EXPECT_EQ(secretScene, 1);
  EXPECT_EQ(mainStory, 1);
  EXPECT_FALSE(marker->activeSelf()) << "the scene's own listener ran too";
}

TEST_F(SecretSceneViewTest, HideAnswersItsDurationAtOnceAndTheCopyGoesAfterIt) {
  SecretSceneTemplates::BuildSecretSceneCanvas();
  engine::Handle<SecretSceneView> view = Shown(true);
  Press(At("TipButton"));
  Press(At("TipButton"));
  ASSERT_TRUE(h.IsActive(At("SuccessConfirm")));

  // The return value lets the caller wait for the animation; the copy itself is still alive at
  // this point.
  EXPECT_FLOAT_EQ(view->Hide(false), SecretSceneTemplates::kHideSeconds);
  h.Step();
  EXPECT_FALSE(h.IsActive(At("SuccessConfirm"))) << "the choice closes with it";
  EXPECT_FALSE(view->m_button->interactable());
  // Steps to shortly before the end, where the handle must still be valid, and the 0.3 seconds
  // after that carry it over the end. The handle then turns false because the object is destroyed,
  // not merely hidden.
  h.StepSeconds(SecretSceneTemplates::kHideSeconds - 0.2);
  ASSERT_TRUE(view) << "still there during the hide animation";
  EXPECT_EQ(SecretSceneView::activeView(), view.Get());
  h.StepSeconds(0.3);
  EXPECT_FALSE(view);
  EXPECT_EQ(SecretSceneView::activeView(), nullptr);

  SecretSceneView* next = SecretSceneView::GetView();
  ASSERT_NE(next, nullptr) << "the next choice gets a new copy";
  EXPECT_NE(next, SecretSceneView::registeredPrototype());
}

TEST_F(SecretSceneViewTest, AResumedChoiceShowsItsCopyToHideItAndActivateMakesNone) {
  SecretSceneTemplates::BuildSecretSceneCanvas();
  StorySecretSceneView story;
  story.Activate();
  // The argument includes inactive objects, so a hidden copy would be counted as well.
  EXPECT_EQ(engine::Object::FindObjectsOfType<SecretSceneView>(true).size(), 1u) << "only the prototype";

  engine::Handle<SecretSceneView> view;
  // No copy exists yet, as after resuming in the middle of a choice. Hide makes and activates one
  // first, since a routine cannot be started on an inactive object; the log check at the end
  // covers that.
  EXPECT_FLOAT_EQ(story.Hide(false), SecretSceneTemplates::kHideSeconds);
  view = SecretSceneView::activeView();
  ASSERT_TRUE(view);
  EXPECT_TRUE(view->gameObject()->activeSelf());
  // A second Activate while the hide is running must neither stop it nor keep the copy alive.
  story.Activate();
  h.StepSeconds(SecretSceneTemplates::kHideSeconds + 0.1);
  EXPECT_FALSE(view) << "the copy went after its hide";
  EXPECT_FALSE(h.LogContains("Routine couldn't be started"));
}

TEST_F(SecretSceneViewTest, TheSecretSceneConfirmShowsItsTextAndRunsTheActionsThatAreSet) {
  engine::GameObject* object = engine::UIFactory::CreateCanvas("SecretConfirm")->gameObject();
  auto* view = object->AddComponent<UISecretSceneConfirmView>();
  view->contentLabel = engine::UIFactory::CreateLabel("Content", object->transform(), "");
  EXPECT_TRUE(view->block);

  view->OnLeftButtonClicked();  // nothing set: nothing happens
  view->Show("Open the scene?");
  EXPECT_EQ(view->contentLabel->text(), "Open the scene?");
  EXPECT_TRUE(h.LogContains("SecretConfirm open!"));
  // Show adds one handler for the back key and Hide takes it away again, so none is left for a
  // closed view.
  ASSERT_EQ(Handlers().size(), 1u) << "the back key closes it";
  std::vector<std::string> pressed;
  view->leftAction = [&] { pressed.push_back("left"); };
  view->rightAction = [&] { pressed.push_back("right"); };
  view->OnRightButtonClicked();
  view->OnLeftButtonClicked();
  EXPECT_EQ(pressed, (std::vector<std::string>{"right", "left"}));
  view->Hide();
  EXPECT_TRUE(Handlers().empty());
}

TEST_F(SecretSceneViewTest, TheAlbumViewIsMadeOnceFromItsTemplateAndShowsOnDemand) {
  engine::Handle<AlbumView> album = AlbumView::GetView();
  ASSERT_TRUE(album);
  EXPECT_EQ(album->gameObject()->name(), "AlbumView");
  EXPECT_FALSE(album->gameObject()->activeSelf()) << "hidden when it wakes";
  // A second call returns the living view; a new one is made from the template once that view is
  // destroyed.
  EXPECT_EQ(AlbumView::GetView(), album.Get());
  ASSERT_TRUE(album->scene);

  Lanternfall::SecretSceneData data;
  data.backgroundData.assetName = std::string("bg_pier_night");
  album->Show(data);
  EXPECT_TRUE(album->gameObject()->activeSelf());
  album->Hide();
  EXPECT_FALSE(album->gameObject()->activeSelf());

  engine::Object::Destroy(album->gameObject());
  h.Step();
  EXPECT_FALSE(album);
  AlbumView* again = AlbumView::GetView();
  ASSERT_NE(again, nullptr);
  // GetView hands out an instance made from the template, not the template object itself.
  EXPECT_FALSE(again->gameObject()->isTemplate());

  // An empty builder takes the template away. The living view must go as well, because GetView
  // would otherwise keep returning it without needing a template.
  Framework::BuiltinTemplates::Register(AlbumView::kResourceName, {});
  engine::Object::Destroy(again->gameObject());
  h.Step();
  EXPECT_EQ(AlbumView::GetView(), nullptr) << "no view and no template";
  // The registration is shared by the whole process, so the builder is put back for tests that run
  // later.
  Framework::BuiltinTemplates::Register(AlbumView::kResourceName, &SecretSceneTemplates::BuildAlbumView);
}

}  // namespace
