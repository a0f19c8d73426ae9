/*
 * Checks the gate that turns UI input on and off, both by its reported state and by real taps on a
 * button. A request is only noted when it is made; the end of the frame applies the last one by
 * switching the event system's input module. Tests therefore make requests, step a frame and then
 * look. The final test covers how the gate itself comes and goes with scenes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/InputSwitch.h"
#include "engine/ui/events/StandaloneInputModule.h"
#include "engine/ui/testing/ScreenHarness.h"
#include "engine/ui/testing/UIFactory.h"
#include "ui_anim/input/InputManager.h"

namespace {

using engine::ScreenHarness;
using engine::UIFactory;
using Framework::UI::Animation::Utils::InputManager;
using Tap = ScreenHarness::TapResult;

// One button on a screen with an event system, driven by taps.
class InputManagerTest : public ::testing::Test {
 protected:
  // A frame is run once the button exists, so the tests start from a screen that has already been
  // through one.
  void SetUp() override {
    eventSystem = UIFactory::CreateEventSystem();
    engine::Canvas* canvas = UIFactory::CreateCanvas("Screen");
    button = UIFactory::CreateButton("Play", canvas->transform(), "Play", {200, 60});
    button->onClick().AddListener([this] { ++clicks; });
    h.Step();
  }

  // Must be declared before the harness, which is built from it and has to be destroyed first.
  engine::Engine engine;
  ScreenHarness h{engine};
  engine::GameObject* eventSystem = nullptr;
  engine::Button* button = nullptr;
  int clicks = 0;
};

// The cases run on one gate and build on each other: "off again" starts from off, and "nothing
// keeps off" relies on the state left by the case before it. Reordering them changes what they
// prove.
TEST_F(InputManagerTest, TheLastRequestOfAFrameWinsAtItsEnd) {
  struct Case {
    const char* name;
    std::vector<bool> requests;  // true = on
    bool after;
  };
  const Case cases[] = {
      {"off", {false}, false},
      {"off again", {false}, false},
      {"on", {true}, true},
      {"off then on", {false, true}, true},
      {"on then off", {true, false}, false},
      {"nothing keeps off", {}, false},
      {"on off on", {true, false, true}, true},
      {"offs are not counted", {false, false, false, true}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool before = InputManager::IsInputEnabled();
    for (bool on : c.requests) on ? InputManager::EnableInput() : InputManager::DisableInput();
    // Compared with the state before the requests, not with a fixed value, because that state
    // differs from case to case.
    EXPECT_EQ(InputManager::IsInputEnabled(), before) << "nothing changes before the end of the frame";
    h.Step();
    EXPECT_EQ(InputManager::IsInputEnabled(), c.after);
    EXPECT_EQ(InputManager::Instance()->inputState(), c.after);
    const int clicksBefore = clicks;
    // The tap tells input switched off apart from a missed button, and the click count confirms
    // that the button really heard it or did not.
    EXPECT_EQ(h.Click("Screen/Play"), c.after ? Tap::Tapped : Tap::InputDisabled);
    EXPECT_EQ(clicks, clicksBefore + (c.after ? 1 : 0));
  }
}

// The finger goes down with input on and comes up with input on again; only the gap between them
// is off.
TEST_F(InputManagerTest, SwitchingOffDropsThePressInProgress) {
  engine::Vector2 at;
  ASSERT_TRUE(h.ScreenCenterOf("Screen/Play", at));
  h.Touch(0, engine::TouchPhase::Began, at);
  h.Step();
  InputManager::DisableInput();
  // This frame is needed. Without it the later on request would replace the off one and the module
  // would not be switched off at all.
  h.Step();
  EXPECT_FALSE(eventSystem->GetComponent<engine::StandaloneInputModule>()->enabled());
  InputManager::EnableInput();
  h.Step();
  h.Touch(0, engine::TouchPhase::Ended, at);
  h.Step();
  EXPECT_EQ(clicks, 0) << "the press was dropped with input off, so its release is no click";
  // A fresh tap works, so only the interrupted press was lost.
  EXPECT_EQ(h.Click("Screen/Play"), Tap::Tapped);
  EXPECT_EQ(clicks, 1);
}

// The story's choice confirmation gates input through the engine's switch;
// both gates are one switch, and the later request wins whoever made it.
TEST_F(InputManagerTest, ItIsOneSwitchWithTheEngineGate) {
  // Each side switches input off once and on once, and the state is read through the other side.
  InputManager::DisableInput();
  h.Step();
  EXPECT_FALSE(engine::InputSwitch::IsInputEnabled());
  engine::InputSwitch::EnableInput();
  h.Step();
  EXPECT_TRUE(InputManager::IsInputEnabled());
  engine::InputSwitch::DisableInput();
  h.Step();
  EXPECT_FALSE(InputManager::IsInputEnabled());
  InputManager::EnableInput();
  h.Step();
  EXPECT_TRUE(engine::InputSwitch::IsInputEnabled());
  EXPECT_EQ(h.Click("Screen/Play"), Tap::Tapped);
}

// The conditions are taken away one after another, from a disabled module to no event system at
// all. Immediate destruction is used so that the next check needs no frame.
TEST_F(InputManagerTest, InputIsOnlyOnWithAnEventSystemAndItsModuleSwitchedOn) {
  EXPECT_TRUE(InputManager::IsInputEnabled());
  auto* module = eventSystem->GetComponent<engine::StandaloneInputModule>();
  module->SetEnabled(false);
  EXPECT_FALSE(InputManager::IsInputEnabled()) << "module switched off";
  // Switched on again first, so the next check fails for the missing module and not for a disabled
  // one.
  module->SetEnabled(true);
  engine::Object::DestroyImmediate(module);
  EXPECT_FALSE(InputManager::IsInputEnabled()) << "no module";
  // The fixture's pointer is dangling from here on and must not be used again.
  engine::Object::DestroyImmediate(eventSystem);
  EXPECT_FALSE(InputManager::IsInputEnabled()) << "no event system";
  // Requests with nothing to switch are harmless.
  InputManager::DisableInput();
  h.Step();
  InputManager::EnableInput();
  h.Step();
  EXPECT_FALSE(InputManager::IsInputEnabled());
}

// The fixture places no gate, so this one was made on demand and is named after its type. Asking
// again returns the same object.
TEST_F(InputManagerTest, TheGateIsFoundOrMadeOnceAndStartsWithInputOn) {
  InputManager* gate = InputManager::Instance();
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(gate->gameObject()->name(), "InputManager");
  EXPECT_TRUE(gate->inputState());
  EXPECT_TRUE(gate->requestedState());
  EXPECT_EQ(InputManager::GenerateInstance(), gate);
  EXPECT_EQ(engine::Object::FindObjectsOfType<InputManager>().size(), 1u);
}

TEST(InputManagerSceneTest, ASceneLoadTakesTheGateAwayAndTheNextRequestMakesANewOne) {
  engine::SceneManager::Register("GateA", [](engine::Scene&) {
    // Named differently from the type, so the name shows whether a gate was found in the scene or
    // newly made.
    engine::GameObject::Create("Placed")->AddComponent<InputManager>();
  });
  engine::SceneManager::Register("GateB", [](engine::Scene&) {});
  engine::Engine engine;
  // The event system outlives the loads, as a kept UI root would.
  engine::GameObject* es = UIFactory::CreateEventSystem();
  engine::Object::DontDestroyOnLoad(es);
  engine::SceneManager::LoadScene("GateA");
  engine.Tick();
  InputManager* placed = InputManager::Instance();
  EXPECT_EQ(placed->gameObject()->name(), "Placed") << "a gate in the scene is used";
  // Leaves input off when the first scene goes, so that the new gate has something to switch back
  // on.
  InputManager::DisableInput();
  engine.Tick();
  EXPECT_FALSE(InputManager::IsInputEnabled());

  engine::SceneManager::LoadScene("GateB");
  engine.Tick();
  // Must come before the next request, which would make a gate and hide that the old one had gone.
  EXPECT_TRUE(engine::Object::FindObjectsOfType<InputManager>().empty());
  InputManager::EnableInput();
  InputManager* fresh = InputManager::Instance();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->gameObject()->name(), "InputManager");
  // A new gate also applies its request with the frame, not at the moment it is made.
  engine.Tick();
  EXPECT_TRUE(InputManager::IsInputEnabled()) << "the new gate's request reaches the kept event system";
}

}  // namespace
