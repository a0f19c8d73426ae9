/*
 * Checks that a UI event treats scene-bound listeners and code-added ones as two separate groups
 * when it is invoked, cleared, copied or instantiated with a button. Each test builds live objects
 * under its own Engine, binds Counter methods as targets, fires the event directly or through a
 * button or trigger, then reads back the recorded strings. Code-added lambdas write to a local or
 * to the same Counter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Graphic.h"
#include "engine/ui/events/EventTrigger.h"
#include "engine/ui/events/UIEvent.h"
#include "engine/ui/testing/UIFactory.h"

namespace engine {
namespace {

// A screen component whose operations are bound in the scene.
class Counter : public Component {
 public:
  Counter() = default;
  // Passes on only the Component part, so a copied Counter starts with empty calls and its list
  // holds just what reached the copy itself.
  Counter(const Counter& other) : Component(other) {}
  std::vector<std::string> calls;
  void Hit() { calls.push_back("Hit"); }
  void Play(std::string sound) { calls.push_back("Play " + sound); }
};

TEST(UIEventTest, SceneBoundAndCodeAddedListenersAreKeptApart) {
  Engine engine;
  auto* target = GameObject::Create("Target")->AddComponent<Counter>();
  std::vector<std::string> order;
  UIEvent<> e;
  e.AddListener([&] { order.push_back("code 1"); });
  e.AddPersistentListener(target, "Hit", &Counter::Hit);
  auto token = e.AddListener([&] { order.push_back("code 2"); });
  EXPECT_TRUE(e.HasPersistentListeners());
  EXPECT_EQ(e.GetPersistentEventCount(), 1);
  EXPECT_EQ(e.GetPersistentMethodName(0), "Hit");
  EXPECT_EQ(e.GetPersistentTarget(0), target);
  e.Invoke();
  EXPECT_EQ(target->calls, (std::vector<std::string>{"Hit"}));
  EXPECT_EQ(order, (std::vector<std::string>{"code 1", "code 2"}));

  // Removes "code 2" alone, so the second Invoke adds one "code 1" and order grows from 2 to 3.
  // After RemoveAllListeners the third Invoke adds only a third Hit.
  e.RemoveListener(token);
  e.Invoke();
  EXPECT_EQ(order.size(), 3u);
  e.RemoveAllListeners();
  EXPECT_TRUE(e.HasPersistentListeners()) << "only code-added listeners go";
  e.Invoke();
  EXPECT_EQ(target->calls.size(), 3u);
  EXPECT_EQ(order.size(), 3u);

  UIEvent<> empty;
  EXPECT_FALSE(empty.HasPersistentListeners());
  empty.AddListener([] {});
  EXPECT_FALSE(empty.HasPersistentListeners()) << "a code-added listener is not scene-bound";
  // An index past the end or below zero yields an empty name or a null target.
  EXPECT_EQ(empty.GetPersistentMethodName(3), "");
  EXPECT_EQ(empty.GetPersistentTarget(-1), nullptr);
}

TEST(UIEventTest, ADestroyedTargetIsSkippedAndACopyKeepsOnlySceneBoundListeners) {
  Engine engine;
  auto* gone = GameObject::Create("Gone")->AddComponent<Counter>();
  auto* stays = GameObject::Create("Stays")->AddComponent<Counter>();
  int code = 0;
  UIEvent<> e;
  e.AddPersistentListener(gone, "Hit", &Counter::Hit);
  e.AddPersistentListener(stays, "Play", &Counter::Play, std::string("click"));
  e.AddListener([&] { ++code; });
  UIEvent<> copy = e;
  // The copy is made before this, so both events still hold the destroyed target. Each must skip
  // it and go on to the next listener. The entry itself remains, hence the count of 2 at the end.
  Object::DestroyImmediate(gone->gameObject());
  e.Invoke();
  copy.Invoke();
  EXPECT_EQ(stays->calls, (std::vector<std::string>{"Play click", "Play click"}));
  EXPECT_EQ(code, 1) << "the copy has no code-added listener";
  EXPECT_EQ(copy.GetPersistentEventCount(), 2);
}

TEST(UIEventTest, AButtonCopiedFromATemplateCallsTheCopiedTarget) {
  Engine engine;
  Canvas* canvas = UIFactory::CreateCanvas("Canvas");
  Button* button = UIFactory::CreateButton("Item", canvas->transform(), "Item");
  auto* counter = button->gameObject()->AddComponent<Counter>();
  auto* outside = GameObject::Create("Outside")->AddComponent<Counter>();
  // This target sits on the button's own object and must be remapped on instantiation, while the
  // next one lies outside the tree and must stay shared.
  button->onClick().AddPersistentListener(counter, "Hit", &Counter::Hit);
  button->onClick().AddPersistentListener(outside, "Hit", &Counter::Hit);
  int code = 0;
  button->onClick().AddListener([&] { ++code; });
  Button* copy = Object::Instantiate(button, canvas->transform());
  ASSERT_NE(copy, nullptr);
  copy->Press();
  auto* copiedCounter = copy->GetComponent<Counter>();
  ASSERT_NE(copiedCounter, counter);
  EXPECT_EQ(copiedCounter->calls.size(), 1u) << "the scene-bound target inside the copy is the copy's";
  EXPECT_TRUE(counter->calls.empty());
  EXPECT_EQ(outside->calls.size(), 1u) << "a target outside the copied tree stays";
  EXPECT_EQ(code, 0);
  EXPECT_EQ(copy->targetGraphic()->gameObject(), copy->gameObject()) << "references point into the copy";
}

TEST(UIEventTest, AnEventTriggerRunsTheEntriesOfTheKind) {
  Engine engine;
  GameObject* o = GameObject::Create("Trigger");
  auto* trigger = o->AddComponent<EventTrigger>();
  auto* counter = o->AddComponent<Counter>();
  trigger->AddEntry(EventTriggerType::PointerClick).AddPersistentListener(counter, "Play", &Counter::Play, std::string("tap"));
  trigger->AddEntry(EventTriggerType::PointerDown).AddPersistentListener(counter, "Play", &Counter::Play, std::string("down"));
  // A second entry of the same kind adds to the first. The click therefore gives "Play tap" and
  // then "code", after "Play down" because the pointer-down call comes first. OnPointerUp has no
  // entry and records nothing.
  trigger->AddEntry(EventTriggerType::PointerClick).AddListener([&](BaseEventData&) { counter->calls.push_back("code"); });
  PointerEventData data;
  trigger->OnPointerDown(data);
  trigger->OnPointerClick(data);
  trigger->OnPointerUp(data);
  EXPECT_EQ(counter->calls, (std::vector<std::string>{"Play down", "Play tap", "code"}));
  // Pins the numeric values, so inserting or reordering enumerators fails here.
  EXPECT_EQ(static_cast<int>(EventTriggerType::PointerClick), 4);
  EXPECT_EQ(static_cast<int>(EventTriggerType::EndDrag), 14);
}

}  // namespace
}  // namespace engine
