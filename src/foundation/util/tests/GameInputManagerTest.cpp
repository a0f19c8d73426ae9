/*
 * Drives GameInputManager one frame at a time and compares the events it sends over EventCenter
 * with a list of expected texts. Play sets the input during the engine's input phase, the manager
 * turns it into bus events within the same Tick, and Recorder writes them down in order of
 * arrival. TouchInput and the bus are static state shared between tests, so the fixture resets the
 * first and Recorder unregisters from the second.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "foundation/util/events/EventCenter.h"
#include "foundation/util/device/GameInputManager.h"
#include "foundation/util/device/TouchInput.h"

namespace {

using Framework::Utils::GameInputManager;
using Framework::Utils::Touch;
using Framework::Utils::TouchInput;
using Framework::Utils::TouchPhase;
using Vantorel::Events::EventCenter;

// The casts drop fractions, so the tests keep to whole coordinates.
std::string Text(engine::Vector2 v) { return "(" + std::to_string(int(v.x)) + "," + std::to_string(int(v.y)) + ")"; }

// Records the bus's touch events while it lives.
class Recorder {
 public:
  Recorder() {
    auto& bus = EventCenter::Instance();
    bus.Register(down);
    bus.Register(move);
    bus.Register(up);
    bus.Register(any);
  }
  // The handlers capture this, so they have to leave the bus before the recorder dies.
  ~Recorder() {
    auto& bus = EventCenter::Instance();
    bus.Unregister(down);
    bus.Unregister(move);
    bus.Unregister(up);
    bus.Unregister(any);
  }
  std::vector<std::string> events;
  // Filled by the Down handler alone, one entry for each Down event.
  std::vector<const void*> senders;

 private:
  EventCenter::EventHandler<GameInputManager::GameTouchInputDown> down{
      [this](const void* s, GameInputManager::GameTouchInputDown& e) {
        senders.push_back(s);
        events.push_back("Down " + std::to_string(e.fingerId) + " " + Text(e.position));
      }};
  EventCenter::EventHandler<GameInputManager::GameTouchInputMove> move{
      [this](const void*, GameInputManager::GameTouchInputMove& e) {
        events.push_back("Move " + std::to_string(e.fingerId) + " " + Text(e.position) + " by " +
                         Text(e.deltaPosition));
      }};
  EventCenter::EventHandler<GameInputManager::GameTouchInputUp> up{
      [this](const void*, GameInputManager::GameTouchInputUp& e) {
        events.push_back("Up " + std::to_string(e.fingerId) + " " + Text(e.position));
      }};
  // Listens for the general event type. It arrives right after each specific event, so one press
  // is recorded as "Down 3 (10,10)" and then "any 3".
  EventCenter::EventHandler<GameInputManager::GameTouchInput> any{
      [this](const void*, GameInputManager::GameTouchInput& e) { events.push_back("any " + std::to_string(e.fingerId)); }};
};

// Plays one frame per entry, handing the entry's input over in the input phase.
void Play(engine::Engine& engine, const std::vector<std::function<void()>>& frames) {
  size_t next = 0;
  auto token = engine.onInput.Add([&] {
    // An empty entry stands for a frame without new input. It has to be tested first, since
    // calling an empty std::function throws.
    if (next < frames.size() && frames[next]) frames[next]();
    ++next;
  });
  for (size_t i = 0; i < frames.size(); ++i) engine.Tick();
  // The callback refers to next and frames, which end with this call, so it must not stay
  // registered.
  engine.onInput.Remove(token);
}

Touch At(int finger, TouchPhase phase, engine::Vector2 position, engine::Vector2 delta = {}) {
  return Touch{finger, position, delta, phase};
}

class GameInputManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Touches and mouse state left by an earlier test would otherwise be seen by this manager.
    TouchInput::Reset();
    manager = engine::GameObject::Create("Input")->AddComponent<GameInputManager>();
  }
  // Being a member, the engine exists before SetUp creates the manager's object in it.
  engine::Engine engine;
  GameInputManager* manager = nullptr;
};

TEST_F(GameInputManagerTest, TouchPhasesBecomeDownMoveAndUp) {
  Recorder recorder;
  // Six frames give four events, each followed by its "any" line. A Stationary touch sends
  // nothing, and finger 4, which ends as Canceled, gets no Up. The two fingers are told apart by
  // id, not by their place in the list.
  Play(engine, {
                   [] { TouchInput::SetTouches({At(3, TouchPhase::Began, {10, 10})}); },
                   [] { TouchInput::SetTouches({At(3, TouchPhase::Stationary, {10, 10})}); },
                   [] {
                     TouchInput::SetTouches({At(3, TouchPhase::Moved, {15, 10}, {5, 0}),
                                             At(4, TouchPhase::Began, {50, 60})});
                   },
                   [] {
                     TouchInput::SetTouches({At(3, TouchPhase::Stationary, {15, 10}),
                                             At(4, TouchPhase::Canceled, {50, 60})});
                   },
                   [] { TouchInput::SetTouches({At(3, TouchPhase::Ended, {15, 10})}); },
                   nullptr,
               });
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"Down 3 (10,10)", "any 3", "Move 3 (15,10) by (5,0)", "any 3",
                                                       "Down 4 (50,60)", "any 4", "Up 3 (15,10)", "any 3"}));
  ASSERT_FALSE(recorder.senders.empty());
  EXPECT_EQ(recorder.senders[0], manager);
}

TEST_F(GameInputManagerTest, TheMouseIsFingerZero) {
  Recorder recorder;
  // The press gives Down and holding still gives nothing. Going from (1,1) to (4,5) gives a Move
  // by (3,4), the release gives Up at (4,5), and moving with the button up is silent.
  Play(engine, {
                   [] { TouchInput::SetMouse({1, 1}, true); },
                   [] { TouchInput::SetMouse({1, 1}, true); },
                   [] { TouchInput::SetMouse({4, 5}, true); },
                   [] { TouchInput::SetMouse({4, 5}, false); },
                   [] { TouchInput::SetMouse({9, 9}, false); },
               });
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"Down 0 (1,1)", "any 0", "Move 0 (4,5) by (3,4)", "any 0",
                                                       "Up 0 (4,5)", "any 0"}));
}

TEST_F(GameInputManagerTest, InputOfAnEarlierFrameIsNotSeenAgain) {
  Recorder recorder;
  // The touch stays in its Began phase, so a manager that read it again in the two empty frames
  // would report a second Down.
  Play(engine, {[] { TouchInput::SetTouches({At(1, TouchPhase::Began, {0, 0})}); }, nullptr, nullptr});
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"Down 1 (0,0)", "any 1"}));
}

TEST_F(GameInputManagerTest, StaysAcrossSceneLoads) {
  engine.Tick();
  // No second scene is loaded here: belonging to this scene is what keeps the object through a
  // load.
  EXPECT_EQ(manager->gameObject()->scene()->name(), "DontDestroyOnLoad");
}

}  // namespace
