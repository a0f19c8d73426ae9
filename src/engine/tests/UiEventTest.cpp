/*
 * Plays scripted touches through whole engine frames and checks which object is hit, which
 * handlers run and in what order, and how the input switch cuts events off. Play queues the
 * frames, a listener on the engine's input event hands one frame of touches to Input per Tick, and
 * the handlers on the test objects append to one shared log that is compared with the expected
 * sequence. The log outlives a test, so SetUp clears it. Tests on the fixture tick once after
 * building their objects, before the first hit test or touch.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/EventTrigger.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "engine/ui/events/InputSwitch.h"
#include "engine/ui/graphics/EmptyGraphic.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/testing/UIFactory.h"

namespace engine {
namespace {

// The log is a function-local static, created on first use and shared by the handlers of all
// tests. Returning a reference lets a test clear it between two steps, so that the next comparison
// sees only new events.
std::vector<std::string>& EventLog() {
  static std::vector<std::string> log;
  return log;
}

// Records every pointer event it receives as "<object>.<event>".
class Recorder : public UIBehaviour,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
 public:
  void OnPointerEnter(PointerEventData&) override { Log("Enter"); }
  void OnPointerExit(PointerEventData&) override { Log("Exit"); }
  void OnPointerDown(PointerEventData&) override { Log("Down"); }
  void OnPointerUp(PointerEventData&) override { Log("Up"); }
  void OnPointerClick(PointerEventData&) override { Log("Click"); }
  void OnBeginDrag(PointerEventData&) override { Log("BeginDrag"); }
  void OnDrag(PointerEventData&) override { Log("Drag"); }
  void OnEndDrag(PointerEventData&) override { Log("EndDrag"); }

 private:
  // The object's name leads the entry, so one ordered list shows both who was called and when in
  // relation to the others.
  void Log(const char* what) { EventLog().push_back(name() + "." + what); }
};

// Taps only: down, up and click, no drag.
class Tappable : public UIBehaviour, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
 public:
  // Enter and exit are not handled here, so the log of such an object holds only the press and its
  // end.
  void OnPointerDown(PointerEventData&) override { EventLog().push_back(name() + ".Down"); }
  void OnPointerUp(PointerEventData&) override { EventLog().push_back(name() + ".Up"); }
  void OnPointerClick(PointerEventData&) override { EventLog().push_back(name() + ".Click"); }
};

// Gives each test an engine, an 800 by 600 screen, an event system and one canvas. Box places
// targets, Play feeds touches, and TopAt asks for a hit directly without any touch or handler.
class UiEventTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetResolution(800, 600);
    Input::Reset();
    EventLog().clear();
    // Each engine frame takes the front entry of the queue, so entry i of a script is what Input
    // holds in the i-th tick of Play. With an empty queue the listener leaves Input alone, which
    // lets tests call Tick by themselves without a script.
    token = engine.onInput.Add([this] {
      if (!frames.empty()) {
        Input::SetTouches(frames.front());
        frames.erase(frames.begin());
      }
    });
    UIFactory::CreateEventSystem();
    canvas = UIFactory::CreateCanvas("Canvas");
  }
  void TearDown() override {
    // The listener captures this and reads frames. It has to go before the fixture's members are
    // destroyed, because frames is destroyed before engine.
    engine.onInput.Remove(token);
    // The resolution is static state that outlives the test, so it is put back for the tests that
    // follow.
    Screen::SetResolution(1136, 640);
  }
  // A raycast-target image of the size at a screen point (the canvas is the screen).
  Image* Box(const std::string& name, Vector2 centre, Vector2 size, Transform* parent = nullptr) {
    Image* image = UIFactory::CreateImage(name, parent ? parent : canvas->transform(), size);
    // Both anchors sit on the parent's lower left corner, so the anchored position counts from
    // there. Under the canvas that makes it equal to the screen point: a box of 100 by 50 at (400,
    // 300) covers x 350 to 450 and y 275 to 325.
    image->rectTransform()->SetAnchors({0, 0}, {0, 0});
    image->rectTransform()->SetAnchoredPosition(centre);
    return image;
  }
  // Replaces what is left of an earlier script and runs one tick per frame. An entry without
  // touches, as in Play({{}}), still costs one whole frame, and the switch tests use this to reach
  // the end of a frame.
  void Play(std::vector<std::vector<Touch>> f) {
    frames = std::move(f);
    // The count is taken first because the listener shortens frames during each tick. A loop
    // against frames.size() would stop after about half of the script.
    size_t n = frames.size();
    for (size_t i = 0; i < n; ++i) engine.Tick();
  }
  // The front of the hit list is the topmost target. A dash stands for no hit, so a miss can be
  // compared like any name.
  std::string TopAt(Vector2 p) {
    auto hits = EventSystem::current()->RaycastAll(p);
    return hits.empty() ? "-" : hits.front().gameObject->name();
  }
  // The finger defaults to 0, so single-finger scripts stay one pointer from frame to frame. Tests
  // with several fingers must pass distinct ids.
  static Touch T(TouchPhase phase, Vector2 p, int finger = 0) { return Touch{finger, p, {}, phase}; }

  // Declared first, so the engine exists before SetUp adds the listener and creates objects, and
  // it is destroyed after the other members.
  Engine engine;
  Canvas* canvas = nullptr;
  std::vector<std::vector<Touch>> frames;
  Event<>::Token token = 0;
};

// Siblings created later lie on top: Button covers the middle of Back, and Over covers another
// part of it. Each way of taking a target out is undone before the next one, so a result has a
// single cause.
TEST_F(UiEventTest, TheTopMostActiveTargetWins) {
  Box("Back", {400, 300}, {800, 600});
  Image* button = Box("Button", {400, 300}, {100, 50});
  Image* over = Box("Over", {600, 300}, {100, 100});
  engine.Tick();
  struct Case {
    Vector2 at;
    const char* top;
  };
  // The last two points test the edge of Button, whose right side is at 450 and upper side at 325:
  // (449, 324) is just inside, (451, 300) just outside.
  for (const Case& c : {Case{{400, 300}, "Button"}, Case{{300, 300}, "Back"}, Case{{600, 300}, "Over"},
                        Case{{449, 324}, "Button"}, Case{{451, 300}, "Back"}})
    EXPECT_EQ(TopAt(c.at), c.top) << c.at.x << "," << c.at.y;

  over->SetRaycastTarget(false);
  EXPECT_EQ(TopAt({600, 300}), "Back") << "not a raycast target";
  button->gameObject()->SetActive(false);
  EXPECT_EQ(TopAt({400, 300}), "Back") << "inactive";
  button->gameObject()->SetActive(true);
  button->canvasRenderer().SetCull(true);
  EXPECT_EQ(TopAt({400, 300}), "Back") << "culled";
  button->canvasRenderer().SetCull(false);
  button->SetEnabled(false);
  EXPECT_EQ(TopAt({400, 300}), "Back") << "disabled";
  button->SetEnabled(true);
  // Alpha 0 hides the image but must keep it as a target, unlike the disabled and culled states
  // above.
  button->SetColor({1, 1, 1, 0});
  EXPECT_EQ(TopAt({400, 300}), "Button") << "an invisible target still takes the tap";
  // Back ends at x = 800, so nothing is left to hit at 900.
  EXPECT_EQ(TopAt({900, 300}), "-") << "off the screen";
}

// The targets share the centre (400, 300) and differ in size, so moving the point to the right
// leaves them one by one: Top ends at 425, Low at 500 and World at 600.
TEST_F(UiEventTest, CanvasesStackBySortingOrderWithOverlaysOverCameraCanvases) {
  Box("Low", {400, 300}, {200, 200});
  Canvas* high = UIFactory::CreateCanvas("High", 5);
  Image* top = UIFactory::CreateImage("Top", high->transform(), {50, 50});
  (void)top;
  Canvas* camera = UIFactory::CreateCanvas("CameraSpace", 100);
  GameObject* cam = GameObject::Create("Camera");
  camera->SetRenderMode(RenderMode::ScreenSpaceCamera);
  camera->SetWorldCamera(cam->transform());
  UIFactory::CreateImage("World", camera->transform(), {400, 400});
  Canvas* display = UIFactory::CreateCanvas("DisplayOnly", 50);
  // Without its raycaster the canvas is drawn but never hit. Caption covers x 100 to 700 at order
  // 50 and would otherwise win at all three points.
  display->GetComponent<GraphicRaycaster>()->SetEnabled(false);
  UIFactory::CreateImage("Caption", display->transform(), {600, 600});
  engine.Tick();
  EXPECT_EQ(TopAt({400, 300}), "Top");
  EXPECT_EQ(TopAt({480, 300}), "Low") << "an overlay of a lower order still covers a camera canvas";
  EXPECT_EQ(TopAt({580, 300}), "World");
  // High falls below the fixture's canvas, so Low now covers Top at the same point.
  high->SetSortingOrder(-1);
  EXPECT_EQ(TopAt({400, 300}), "Low");
  std::vector<std::string> order;
  for (const CanvasDrawList& l : Canvas::CollectDrawList()) order.push_back(l.canvas->gameObject()->name());
  // The list runs from back to front. The camera canvas comes first in spite of its order of 100,
  // then the overlays follow by their order: High at -1, the fixture's canvas, and DisplayOnly at
  // 50, which is still drawn.
  EXPECT_EQ(order, (std::vector<std::string>{"CameraSpace", "High", "Canvas", "DisplayOnly"}));
}

// The blocker is created after the button and stretched over the canvas, so it lies on top. The
// same tap is played twice, and only the group's flag differs between them.
TEST_F(UiEventTest, AGroupThatBlocksRaycastsSwallowsTaps) {
  Image* button = Box("Button", {400, 300}, {100, 50});
  button->gameObject()->AddComponent<Tappable>();
  RectTransform* panel = UIFactory::CreateStretched("Blocker", canvas->transform());
  panel->gameObject()->AddComponent<EmptyGraphic>();
  auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
  engine.Tick();
  Play({{T(TouchPhase::Began, {400, 300})}, {T(TouchPhase::Ended, {400, 300})}});
  EXPECT_TRUE(EventLog().empty()) << "the empty graphic takes the tap and has no handler";
  group->SetBlocksRaycasts(false);
  Play({{T(TouchPhase::Began, {400, 300})}, {T(TouchPhase::Ended, {400, 300})}});
  EXPECT_EQ(EventLog(), (std::vector<std::string>{"Button.Down", "Button.Up", "Button.Click"}));
  EventLog().clear();
  // A group over the button that lets taps through takes the button out.
  group->SetBlocksRaycasts(true);
  // With the blocker inactive, only the group on the button itself can decide the next two hits.
  panel->gameObject()->SetActive(false);
  auto* own = button->gameObject()->AddComponent<CanvasGroup>();
  own->SetBlocksRaycasts(false);
  EXPECT_EQ(TopAt({400, 300}), "-");
  own->SetIgnoreParentGroups(true);
  own->SetBlocksRaycasts(true);
  EXPECT_EQ(TopAt({400, 300}), "Button");
}

// One scripted run: the outer vector holds frames, the inner one the touches of that frame, and
// events is the complete log expected afterwards.
struct PointerCase {
  const char* name;
  std::vector<std::vector<std::pair<TouchPhase, Vector2>>> frames;
  std::vector<std::string> events;
};

class PointerSequenceTest : public UiEventTest, public ::testing::WithParamInterface<PointerCase> {};

// A and B record everything including drags, while C takes taps only. They cover x 150 to 250, x
// 550 to 650, and x 350 to 450 with y 50 to 150. All touches use finger 0, so a script describes a
// single pointer.
TEST_P(PointerSequenceTest, Events) {
  Box("A", {200, 300}, {100, 100})->gameObject()->AddComponent<Recorder>();
  Box("B", {600, 300}, {100, 100})->gameObject()->AddComponent<Recorder>();
  Box("C", {400, 100}, {100, 100})->gameObject()->AddComponent<Tappable>();
  engine.Tick();
  std::vector<std::vector<Touch>> f;
  for (const auto& frame : GetParam().frames) {
    std::vector<Touch> touches;
    for (const auto& [phase, at] : frame) touches.push_back(T(phase, at));
    f.push_back(touches);
  }
  Play(f);
  EXPECT_EQ(EventLog(), GetParam().events);
}

using P = TouchPhase;
// The cases pin the drag threshold from both sides. A move of (5, 3), about 5.8 pixels, is still a
// tap. In DragBeginMoveEnd the 6 pixel move logs nothing, 20 pixels give BeginDrag and the first
// Drag, and 30 the second. Past the threshold the click is lost for good, even back on the target
// or without a drag handler. Exit and Enter come before the drag events of the same frame, and Up
// and EndDrag go to the pressed object, not to the one under the finger.
INSTANTIATE_TEST_SUITE_P(
    Cases, PointerSequenceTest,
    ::testing::Values(
        PointerCase{"Tap", {{{P::Began, {200, 300}}}, {{P::Ended, {200, 300}}}},
                    {"A.Enter", "A.Down", "A.Up", "A.Click", "A.Exit"}},
        PointerCase{"HeldStillThenReleased",
                    {{{P::Began, {200, 300}}}, {{P::Stationary, {200, 300}}}, {{P::Ended, {200, 300}}}},
                    {"A.Enter", "A.Down", "A.Up", "A.Click", "A.Exit"}},
        PointerCase{"SmallMoveIsStillATap",
                    {{{P::Began, {200, 300}}}, {{P::Moved, {205, 303}}}, {{P::Ended, {205, 303}}}},
                    {"A.Enter", "A.Down", "A.Up", "A.Click", "A.Exit"}},
        PointerCase{"ReleasedOverAnother",
                    {{{P::Began, {200, 300}}}, {{P::Moved, {600, 300}}}, {{P::Ended, {600, 300}}}},
                    {"A.Enter", "A.Down", "A.Exit", "B.Enter", "A.BeginDrag", "A.Drag", "A.Up", "A.EndDrag",
                     "B.Exit"}},
        PointerCase{"DragBeginMoveEnd",
                    {{{P::Began, {200, 300}}},
                     {{P::Moved, {206, 300}}},
                     {{P::Moved, {220, 300}}},
                     {{P::Moved, {230, 300}}},
                     {{P::Ended, {230, 300}}}},
                    {"A.Enter", "A.Down", "A.BeginDrag", "A.Drag", "A.Drag", "A.Up", "A.EndDrag", "A.Exit"}},
        PointerCase{"DragCancelsTheClickEvenBackOnTheTarget",
                    {{{P::Began, {200, 300}}}, {{P::Moved, {230, 300}}}, {{P::Moved, {200, 300}}}, {{P::Ended, {200, 300}}}},
                    {"A.Enter", "A.Down", "A.BeginDrag", "A.Drag", "A.Drag", "A.Up", "A.EndDrag", "A.Exit"}},
        PointerCase{"MovedPastTheThresholdWithoutADragHandler",
                    {{{P::Began, {400, 100}}}, {{P::Moved, {420, 100}}}, {{P::Moved, {400, 100}}}, {{P::Ended, {400, 100}}}},
                    {"C.Down", "C.Up"}},
        PointerCase{"CancelledTouchIsNoTap", {{{P::Began, {200, 300}}}, {{P::Canceled, {200, 300}}}},
                    {"A.Enter", "A.Down", "A.Up", "A.Exit"}},
        PointerCase{"PressOnNothing", {{{P::Began, {400, 500}}}, {{P::Ended, {200, 300}}}}, {}},
        PointerCase{"MoveWithoutPressIsIgnored", {{{P::Moved, {200, 300}}}, {{P::Ended, {200, 300}}}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The button handles the press but no drag, so the drag goes up to the list. The list therefore
// logs the drag without any Down or Up. The finger moves 30 up, past the button's upper edge at
// 320 but inside the list.
TEST_F(UiEventTest, ADragOverAButtonGoesToTheScrollingParentAndReleasesTheButton) {
  Image* list = Box("List", {400, 300}, {400, 400});
  list->gameObject()->AddComponent<Recorder>();
  Button* button = UIFactory::CreateButton("Item", list->transform(), "Item", {100, 40});
  int clicks = 0;
  button->onClick().AddListener([&] { ++clicks; });
  engine.Tick();
  Play({{T(TouchPhase::Began, {400, 300})}, {T(TouchPhase::Moved, {400, 330})}, {T(TouchPhase::Ended, {400, 330})}});
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button->isPointerDown()) << "the button was let go when the drag began";
  EXPECT_EQ(EventLog(), (std::vector<std::string>{"List.Enter", "List.BeginDrag", "List.Drag", "List.EndDrag", "List.Exit"}));
  // A plain tap afterwards must click, which shows that the earlier drag left no state behind on
  // the button.
  Play({{T(TouchPhase::Began, {400, 300})}, {T(TouchPhase::Ended, {400, 300})}});
  EXPECT_EQ(clicks, 1);
}

// Press state is kept per finger. Finger 2 is released in the second frame and gets its click
// while finger 1 is still held, and finger 1 gets its own click a frame later.
TEST_F(UiEventTest, TwoFingersArePointersOfTheirOwn) {
  Box("A", {200, 300}, {100, 100})->gameObject()->AddComponent<Tappable>();
  Box("B", {600, 300}, {100, 100})->gameObject()->AddComponent<Tappable>();
  engine.Tick();
  Play({{T(TouchPhase::Began, {200, 300}, 1), T(TouchPhase::Began, {600, 300}, 2)},
        {T(TouchPhase::Stationary, {200, 300}, 1), T(TouchPhase::Ended, {600, 300}, 2)},
        {T(TouchPhase::Ended, {200, 300}, 1)}});
  EXPECT_EQ(EventLog(), (std::vector<std::string>{"A.Down", "B.Down", "B.Up", "B.Click", "A.Up", "A.Click"}));
}

// Asks for the switch in Update as a screen would.
class SwitchAsker : public Component {
 public:
  std::vector<bool> requests;

 protected:
  void Update() override {
    // The requests are made in order inside a single Update, so they all fall into the same frame.
    for (bool on : requests) on ? InputSwitch::EnableInput() : InputSwitch::DisableInput();
    // Without the clear, the same requests would be repeated in every later frame.
    requests.clear();
  }
};

TEST_F(UiEventTest, TheLastRequestOfAFrameWinsAtItsEnd) {
  auto* asker = GameObject::Create("Asker")->AddComponent<SwitchAsker>();
  engine.Tick();
  struct Case {
    std::vector<bool> requests;
    bool after;
  };
  // The cases run on one engine and each starts from the state the previous one left. The order
  // matters for the last one: with no request, input stays off as {true, false} left it.
  for (const Case& c : {Case{{false}, false}, Case{{true}, true}, Case{{false, true}, true}, Case{{false, false, false}, false},
                        Case{{true, true, false, true}, true}, Case{{true, false}, false}, Case{{}, false}}) {
    asker->requests = c.requests;
    Play({{}});
    EXPECT_EQ(InputSwitch::IsInputEnabled(), c.after);
  }
}

// A request is only noted when it is made. Here it is made before the tick, so the touch of that
// tick is still delivered.
TEST_F(UiEventTest, ARequestTakesEffectOnlyAtTheEndOfTheFrame) {
  Box("A", {200, 300}, {100, 100})->gameObject()->AddComponent<Tappable>();
  engine.Tick();
  InputSwitch::DisableInput();
  EXPECT_TRUE(InputSwitch::IsInputEnabled()) << "not before the end of the frame";
  // The tap of this frame still counts.
  Play({{T(TouchPhase::Began, {200, 300})}});
  EXPECT_FALSE(InputSwitch::IsInputEnabled());
  // Only Down is logged: dropping the press at the end of the frame sends no Up.
  EXPECT_EQ(EventLog(), (std::vector<std::string>{"A.Down"}));
  // Of several requests in one frame the last wins.
  InputSwitch::EnableInput();
  InputSwitch::DisableInput();
  InputSwitch::EnableInput();
  Play({{}});
  EXPECT_TRUE(InputSwitch::IsInputEnabled());
}

// Walks through the whole life of a switch-off: a drag under way, the frame that ends it, frames
// with input off, and the first frames after it is on again.
TEST_F(UiEventTest, SwitchingOffDropsThePressDragAndSelection) {
  Image* a = Box("A", {200, 300}, {100, 100});
  a->gameObject()->AddComponent<Recorder>();
  Button* b = UIFactory::CreateButton("B", canvas->transform(), "B");
  engine.Tick();
  Play({{T(TouchPhase::Began, {200, 300})}, {T(TouchPhase::Moved, {230, 300})}});
  EXPECT_EQ(EventLog(), (std::vector<std::string>{"A.Enter", "A.Down", "A.BeginDrag", "A.Drag"}));
  EventSystem::current()->SetSelectedGameObject(b->gameObject());
  InputSwitch::DisableInput();
  Play({{T(TouchPhase::Moved, {240, 300})}});
  // Only the last entry is checked, because the move of this frame is handled before the switch
  // takes effect and may log a drag first.
  EXPECT_EQ(EventLog().back(), "A.Exit") << "the pointer leaves when input goes off";
  EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), nullptr);
  EventLog().clear();
  Play({{T(TouchPhase::Moved, {250, 300})}, {T(TouchPhase::Ended, {250, 300})}});
  EXPECT_TRUE(EventLog().empty()) << "input is off";
  InputSwitch::EnableInput();
  // Input comes back at the end of the first of these frames, so the release in the second is seen
  // with input on. It finds no press to finish and logs nothing, although it lies over A.
  Play({{T(TouchPhase::Moved, {260, 300})}, {T(TouchPhase::Ended, {200, 300})}});
  EXPECT_TRUE(EventLog().empty()) << "the dropped press has no up, click or end of drag";
  Play({{T(TouchPhase::Began, {200, 300})}, {T(TouchPhase::Ended, {200, 300})}});
  EXPECT_EQ(EventLog(), (std::vector<std::string>{"A.Enter", "A.Down", "A.Up", "A.Click", "A.Exit"}));
}

// Runs without the fixture, because it needs scenes that bring their own event system or have
// none. A tick follows each load and each request before the state is read.
TEST(InputSwitchSceneTest, ASceneLoadNeverLeavesInputOff) {
  SceneManager::Register("SwitchA", [](Scene&) { UIFactory::CreateEventSystem(); });
  SceneManager::Register("SwitchB", [](Scene&) { UIFactory::CreateEventSystem(); });
  Engine engine;
  SceneManager::LoadScene("SwitchA");
  engine.Tick();
  InputSwitch::DisableInput();
  engine.Tick();
  EXPECT_FALSE(InputSwitch::IsInputEnabled());
  SceneManager::LoadScene("SwitchB");
  engine.Tick();
  EXPECT_TRUE(InputSwitch::IsInputEnabled());
  // With no event system nothing is switched and requests are dropped.
  SceneManager::Register("Empty", [](Scene&) {});
  SceneManager::LoadScene("Empty");
  engine.Tick();
  // With an event system this request would have turned input off by the end of the next tick, as
  // it did in the first scene.
  InputSwitch::DisableInput();
  engine.Tick();
  EXPECT_TRUE(InputSwitch::IsInputEnabled());
}

}  // namespace
}  // namespace engine
