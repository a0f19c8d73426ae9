/*
 * Opens and closes story popups and checks who gets told. A request names a popup object and a
 * class; the factory makes the request object, which finds the UIPopUp in the scene, even an
 * inactive one, and opens it with a parameter and a callback. The callback belongs to one opening
 * and runs once, whichever way the popup closes. When nothing can be opened, TryOpen returns false
 * and leaves the callback alone, so the caller has to go on by itself.
 */
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "DialogTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/canvas/Canvas.h"
#include "game/facade/DataCenter.h"
#include "ui/popups/PopUp.h"
#include "ui/popups/PopUpFactory.h"
#include "ui/popups/PopUpRating.h"
#include "ui/popups/PopUpViews.h"
#include "ui/popups/UIPopUp.h"
#include "ui/screens/UIRatingView.h"

namespace {

using namespace Lanternfall::UI;
using Tap = engine::ScreenHarness::TapResult;

// A scene object that takes the opening's parameter.
class ParamSink : public engine::Component {
 public:
  void Take(std::string value) { received.push_back(std::move(value)); }
  std::vector<std::string> received;
};

// Each test starts with a popup called "Tip" under the canvas "Screen", which gives the path
// "Screen/Tip" used for clicks and checks.
class PopUpTest : public DialogTest::DialogFixture {
 public:
  void SetUp() override {
    DialogFixture::SetUp();
    canvas = engine::UIFactory::CreateCanvas("Screen")->transform();
    popUp = DialogTemplates::BuildPopUp("Tip", canvas);
    h.Step();
  }
  // The callback counts in the fixture, not in a copy, so a test that opens several times must
  // reset callbacks itself.
  std::function<void()> Counter() {
    return [this] { ++callbacks; };
  }
  engine::Transform* canvas = nullptr;
  UIPopUp* popUp = nullptr;
  int callbacks = 0;
};

TEST_F(PopUpTest, TheCallbackRunsOnceAtTheFirstClose) {
  struct Case {
    const char* name;
    std::function<void(PopUpTest&)> close;
  };
  const std::vector<Case> cases = {
      {"close button", [](PopUpTest& t) { EXPECT_EQ(t.h.Click("Screen/Tip/CloseButton"), Tap::Tapped); }},
      {"timed close", [](PopUpTest& t) { t.popUp->Close(0.5f); }},
      {"deactivation", [](PopUpTest& t) { t.popUp->gameObject()->SetActive(false); }},
      {"timed close, then the button before its time",
       [](PopUpTest& t) {
         // Two closings overlap here: the timer would end at 0.5 s, the button is tapped at 0.2 s.
         // The count must reach 1 at the tap and stay there when the timer's moment passes during
         // the wait after c.close.
         t.popUp->Close(0.5f);
         t.h.StepSeconds(0.2);
         EXPECT_EQ(t.callbacks, 0);
         EXPECT_EQ(t.h.Click("Screen/Tip/CloseButton"), Tap::Tapped);
         EXPECT_EQ(t.callbacks, 1);
       }},
      {"the button, then deactivation", [](PopUpTest& t) {
         EXPECT_EQ(t.h.Click("Screen/Tip/CloseButton"), Tap::Tapped);
         t.popUp->gameObject()->SetActive(false);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    callbacks = 0;
    popUp->Open("", Counter());
    h.Step();
    ASSERT_TRUE(h.IsActive("Screen/Tip")) << "without open events the popup is simply activated";
    c.close(*this);
    // Longer than the 0.5 s of the timed cases, so a late second call would be counted.
    h.StepSeconds(1);
    EXPECT_EQ(callbacks, 1);
    // Deactivation closes a popup too, so this checks that a closed one does not call again. It
    // also leaves the popup inactive for the next case.
    popUp->gameObject()->SetActive(false);
    h.Step();
    EXPECT_EQ(callbacks, 1);
  }
}

TEST_F(PopUpTest, ANewOpeningReplacesAnUnusedCallback) {
  int first = 0;
  popUp->Open("", [&first] { ++first; });
  popUp->Open("", Counter());
  // Without a delay the callback runs inside Close; no step is needed before the counts are
  // checked.
  popUp->Close();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(callbacks, 1);
}

TEST_F(PopUpTest, BoundOpenEventsRunAndTheParameterReachesEveryBoundListener) {
  auto* sinks = engine::GameObject::Create("Sinks");
  auto* a = sinks->AddComponent<ParamSink>();
  auto* b = sinks->AddComponent<ParamSink>();
  engine::GameObject* object = popUp->gameObject();
  // Once a listener is bound to either event the popup no longer activates itself, so this one,
  // with its fixed argument true, has to do it. The second half of the test leaves it out and the
  // popup stays inactive.
  popUp->OpenEvent.AddPersistentListener(object, "SetActive", &engine::GameObject::SetActive, true);
  popUp->OpenEventParam.AddPersistentListener(a, "Take", &ParamSink::Take);
  popUp->OpenEventParam.AddPersistentListener(b, "Take", &ParamSink::Take);
  popUp->Open("S01E02", Counter());
  EXPECT_TRUE(object->activeSelf());
  EXPECT_EQ(a->received, std::vector<std::string>{"S01E02"});
  EXPECT_EQ(b->received, std::vector<std::string>{"S01E02"});

  // Only a parameter listener: the popup is not activated by itself.
  object->SetActive(false);
  auto* other = DialogTemplates::BuildPopUp("Other", canvas);
  other->OpenEventParam.AddPersistentListener(a, "Take", &ParamSink::Take);
  other->Open("x", nullptr);
  EXPECT_FALSE(other->gameObject()->activeSelf());
  EXPECT_EQ(a->received.back(), "x");
}

// The class name has to match exactly: another case, a namespace in front or the name of the view
// class gives no request at all.
TEST_F(PopUpTest, TheFactoryKnowsOnlyThePopUpClasses) {
  const struct {
    const char* prototype;
    const std::type_info* type;  // null: none
  } cases[] = {
      {"PopUp", &typeid(PopUp)},
      {"PopUpRating", &typeid(PopUpRating)},
      {"UIPopUp", nullptr},
      {"popup", nullptr},
      {"", nullptr},
      {"Lanternfall.UI.PopUp", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prototype);
    std::shared_ptr<PopUp> made = PopUpFactory::Create("Tip", c.prototype);
    if (!c.type) {
      EXPECT_EQ(made, nullptr);
      continue;
    }
    // Stops here on null, because the next line dereferences the pointer to get the class of the
    // object really made.
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(typeid(*made), *c.type);
    EXPECT_EQ(made->popUpName, "Tip");
  }
}

TEST_F(PopUpTest, StoryPopUpsOpenByNameOrGoOnAtOnce) {
  PopUpViews views;
  bool continued = false;
  // Found although inactive.
  EXPECT_TRUE(views.TryOpen("Tip", "PopUp", "", [&continued] { continued = true; }));
  h.Step();
  EXPECT_TRUE(h.IsActive("Screen/Tip"));
  EXPECT_EQ(h.Click("Screen/Tip/CloseButton"), Tap::Tapped);
  // No step since the tap: the story goes on within the click itself.
  EXPECT_TRUE(continued);

  h.ClearLog();
  // A plain PopUp looks for an object with its own name and logs an error when there is none.
  EXPECT_EQ(PopUp("Nowhere").LoadUIPopUp(), nullptr);
  EXPECT_EQ(Lines(engine::LogLevel::Error), std::vector<std::string>{"UIPopUp:Nowhere not found!"});
  EXPECT_FALSE(views.TryOpen("Nowhere", "PopUp", "", [] { FAIL() << "nothing opened"; }));
  // "Tip" exists, but the unknown class already ends the attempt, so the popup must stay closed.
  EXPECT_FALSE(views.TryOpen("Tip", "NoSuchClass", "", [] { FAIL() << "nothing opened"; }));
  EXPECT_FALSE(h.IsActive("Screen/Tip"));
}

TEST_F(PopUpTest, TheRatingPopUpIsValidOnlyWhileTheRatingFlagIsSet) {
  // The object is called "UIRatingView" while the request below is named "Rating", so a
  // PopUpRating does not find its popup by the request's name.
  auto* rating = DialogTemplates::BuildPopUp("UIRatingView", canvas);
  rating->gameObject()->SetActive(true);
  rating->gameObject()->AddComponent<UIRatingView>();
  PopUpRating request("Rating");
  // The flag lives in the shared DataCenter and is read anew by each Validate, so the same request
  // turns invalid once it is cleared.
  Lanternfall::Data::DataCenter::Instance().SetIsNeedRating(true);
  EXPECT_TRUE(request.Validate());
  EXPECT_EQ(request.LoadUIPopUp(), rating);
  Lanternfall::Data::DataCenter::Instance().SetIsNeedRating(false);
  EXPECT_FALSE(request.Validate());
  EXPECT_FALSE(PopUpViews().TryOpen("Rating", "PopUpRating", "", nullptr));
  // The popup was activated above and nothing in this test hides it, so the code under test has to
  // have done so.
  EXPECT_FALSE(rating->gameObject()->activeSelf());
  engine::Object::DestroyImmediate(rating->gameObject());
}

}  // namespace
