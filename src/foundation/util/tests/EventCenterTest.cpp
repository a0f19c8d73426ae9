/*
 * Tests the process-wide event bus: which handlers a publish reaches, in what order, and what
 * happens when handlers change, throw or lose their object. Each test uses its own number for the
 * event templates, which gives it separate event classes and so separate handler lists on the
 * shared bus. Recording handlers append their labels to a common list, and that list is compared
 * with the expected order. Handlers are kept in variables where they must be removed later,
 * because removal goes by identity.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "foundation/util/events/EventCenter.h"

namespace eventtest {

using Vantorel::Events::BaseEvent;
using Vantorel::Events::EventCenter;

// A chain of three classes per test, so no test sees another's handlers.
template <int N>
struct Root : BaseEvent {
  // Names the class and its direct base, and these links form the chain that a publish climbs. A
  // class has to name its nearest base, or a level would be left out.
  VANTOREL_EVENT(Root, BaseEvent)
};
template <int N>
struct Mid : Root<N> {
  VANTOREL_EVENT(Mid, Root<N>)
};
template <int N>
struct Leaf : Mid<N> {
  VANTOREL_EVENT(Leaf, Mid<N>)
  int payload = 7;
};

// One list for the whole process; the fixture empties it before each test, and tests clear it
// between publishes.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}
template <class T>
EventCenter::EventHandler<T> Recorder(std::string label) {
  // The label is captured by value, as the handler outlives this call. Two calls with the same
  // label still give two different handlers.
  return EventCenter::EventHandler<T>([label](const void*, T&) { Calls().push_back(label); });
}

// One recording handler per level, with nothing registered yet: each case registers the ones it
// needs.
template <int N>
struct Chain {
  EventCenter::EventHandler<Root<N>> root = Recorder<Root<N>>("Root");
  EventCenter::EventHandler<Mid<N>> mid = Recorder<Mid<N>>("Mid");
  EventCenter::EventHandler<Leaf<N>> leaf = Recorder<Leaf<N>>("Leaf");
  EventCenter::EventHandler<BaseEvent> base = Recorder<BaseEvent>("BaseEvent");
  // Removes the chain's own event handlers at the end of each case, so the next case starts clean.
  // Removing one that was never registered, as in the cases without a Leaf handler, does nothing.
  // The BaseEvent handler is left to the test.
  ~Chain() {
    auto& bus = EventCenter::Instance();
    bus.Unregister(root);
    bus.Unregister(mid);
    bus.Unregister(leaf);
  }
};

class EventCenterTest : public ::testing::Test {
 protected:
  void SetUp() override { Calls().clear(); }
  EventCenter& bus = EventCenter::Instance();
};

TEST_F(EventCenterTest, PublishClimbsFromTheRunTimeClassAndNeverReachesBaseEvent) {
  struct Case {
    const char* name;
    bool leafHandler;
    bool superEvent;
    bool throughBaseReference;
    std::vector<std::string> calls;
  } cases[] = {
      {"own class, then each base, most derived first", true, true, false, {"Leaf", "Mid", "Root"}},
      {"without superEvent only the own class", true, false, false, {"Leaf"}},
      {"no handler of the own class: the bases still hear it", false, true, false, {"Mid", "Root"}},
      {"no handler of the own class, without superEvent: nothing", false, false, false, {}},
      {"published as a base reference: starts at the run-time class", true, true, true, {"Leaf", "Mid", "Root"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Calls().clear();
    Chain<1> chain;
    // Registered in each case although "BaseEvent" is in no expected list: the climb stops before
    // that class.
    bus.Register(chain.base);
    bus.Register(chain.root);
    bus.Register(chain.mid);
    if (c.leafHandler) bus.Register(chain.leaf);
    Leaf<1> event;
    if (c.throughBaseReference) {
      // The static type is now Root, yet the Leaf handler is expected first, so the start of the
      // climb comes from the object and not from the reference.
      Root<1>& asRoot = event;
      bus.Publish(nullptr, asRoot, c.superEvent);
    } else {
      bus.Publish(nullptr, event, c.superEvent);
    }
    EXPECT_EQ(Calls(), c.calls);
    bus.Unregister(chain.base);
  }
  EXPECT_EQ(bus.HandlerCount<BaseEvent>(), 0u);
}

TEST_F(EventCenterTest, HandlersGetTheSenderAndTheSameEventObject) {
  int sender = 0;
  Leaf<2> event;
  const void* seenSender = nullptr;
  Leaf<2>* seenEvent = nullptr;
  // Captures locals by reference, so it must be unregistered before the test returns.
  EventCenter::EventHandler<Leaf<2>> handler([&](const void* s, Leaf<2>& e) {
    seenSender = s;
    seenEvent = &e;
    e.payload = 9;
  });
  bus.Register(handler);
  bus.Publish(&sender, event, true);
  EXPECT_EQ(seenSender, &sender);
  EXPECT_EQ(seenEvent, &event);
  // The handler's write is visible here because the event is passed by reference and not copied.
  EXPECT_EQ(event.payload, 9);
  bus.Unregister(handler);
}

TEST_F(EventCenterTest, DoubleRegistrationRunsTwiceAndUnregisterTakesTheLastEqualOne) {
  auto a = Recorder<Leaf<3>>("A");
  auto b = Recorder<Leaf<3>>("B");
  bus.Register(a);
  bus.Register(b);
  bus.Register(a);
  Leaf<3> event;
  bus.Publish(nullptr, event, true);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"A", "B", "A"}));

  Calls().clear();
  // Of A, B, A the last A goes. Taking the first one would leave B, A.
  bus.Unregister(a);
  bus.Publish(nullptr, event, true);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"A", "B"}));

  // Another handler with the same body is not the same handler.
  Calls().clear();
  bus.Unregister(Recorder<Leaf<3>>("A"));
  bus.Publish(nullptr, event, true);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"A", "B"}));

  bus.Unregister(a);
  bus.Unregister(b);
  // The count is back to zero once each registration has had its own removal.
  EXPECT_EQ(bus.HandlerCount<Leaf<3>>(), 0u);
  // An entry removed is gone: a new registration starts a fresh one.
  bus.Unregister(b);
  bus.Register(b);
  Calls().clear();
  bus.Publish(nullptr, event, true);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"B"}));
  bus.Unregister(b);
}

std::vector<std::string> g_functionCalls;
void PlainHandler(const void*, Leaf<4>&) { g_functionCalls.push_back("function"); }

// Two objects share this one member function, so only the object can tell their handlers apart.
struct Listener {
  std::string name;
  void OnLeaf(const void*, Leaf<4>&) { g_functionCalls.push_back(name); }
};

TEST_F(EventCenterTest, FunctionsAndMemberFunctionsCompareByIdentity) {
  Listener first{"first"};
  Listener second{"second"};
  bus.Register<Leaf<4>>(&PlainHandler);
  bus.Register<Leaf<4>>({&first, &Listener::OnLeaf});
  bus.Register<Leaf<4>>({&second, &Listener::OnLeaf});
  // The handler is built anew here and still matches, since a member handler is compared by its
  // object and function; the one for the second listener stays.
  bus.Unregister<Leaf<4>>({&first, &Listener::OnLeaf});
  bus.Unregister<Leaf<4>>(&PlainHandler);
  Leaf<4> event;
  bus.Publish(nullptr, event, true);
  EXPECT_EQ(g_functionCalls, (std::vector<std::string>{"second"}));
  bus.Unregister<Leaf<4>>({&second, &Listener::OnLeaf});
  EXPECT_EQ(bus.HandlerCount<Leaf<4>>(), 0u);
}

TEST_F(EventCenterTest, ChangesDuringAPublishFollowTheLevelsNotYetRead) {
  auto lateLeaf = Recorder<Leaf<5>>("late Leaf");
  auto lateMid = Recorder<Mid<5>>("late Mid");
  // Registers one handler at the level now running and one at the next level up, to show where a
  // change still takes effect.
  EventCenter::EventHandler<Leaf<5>> adder([&](const void*, Leaf<5>&) {
    Calls().push_back("adder");
    bus.Register(lateLeaf);
    bus.Register(lateMid);
  });
  bus.Register(adder);
  Leaf<5> event;
  bus.Publish(nullptr, event, true);
  // The Leaf entry had been read; the Mid entry had not.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"adder", "late Mid"}));

  Calls().clear();
  // Without this the adder would register both late handlers a second time.
  bus.Unregister(adder);
  bus.Publish(nullptr, event, true);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"late Leaf", "late Mid"}));

  // A handler that removes a later handler of its own entry: this publish still runs it.
  Calls().clear();
  EventCenter::EventHandler<Leaf<5>> remover([&](const void*, Leaf<5>&) {
    Calls().push_back("remover");
    bus.Unregister(lateLeaf);
  });
  // Taken out and added again after the remover, so that it stands behind the remover in the
  // entry.
  bus.Unregister(lateLeaf);
  bus.Register(remover);
  bus.Register(lateLeaf);
  bus.Publish(nullptr, event, true);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"remover", "late Leaf", "late Mid"}));
  Calls().clear();
  bus.Publish(nullptr, event, true);
  // The removal counts from the next publish on. The remover's further attempt to remove the same
  // handler does nothing.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"remover", "late Mid"}));
  bus.Unregister(remover);
  bus.Unregister(lateMid);
}

TEST_F(EventCenterTest, AThrowingHandlerEndsThePublish) {
  auto after = Recorder<Leaf<6>>("after");
  auto base = Recorder<Root<6>>("Root");
  EventCenter::EventHandler<Leaf<6>> thrower([](const void*, Leaf<6>&) { throw std::runtime_error("handler failed"); });
  bus.Register(thrower);
  bus.Register(after);
  bus.Register(base);
  Leaf<6> event;
  // The exception passes through Publish to the caller.
  EXPECT_THROW(bus.Publish(nullptr, event, true), std::runtime_error);
  // Neither the later handler of the same class nor the one of the base class ran.
  EXPECT_TRUE(Calls().empty());
  bus.Unregister(thrower);
  bus.Unregister(after);
  bus.Unregister(base);
}

struct Subscriber : engine::Component {
  int heard = 0;
  void OnLeaf(const void*, Leaf<7>&) { ++heard; }
};

TEST_F(EventCenterTest, AMemberHandlerOfADestroyedComponentIsSkipped) {
  engine::Engine engine;
  Subscriber* s = engine::GameObject::Create("Subscriber")->AddComponent<Subscriber>();
  // Bound to the component itself, so the bus can notice that it has been destroyed.
  bus.Register<Leaf<7>>({s, &Subscriber::OnLeaf});
  Leaf<7> event;
  bus.Publish(nullptr, event, true);
  EXPECT_EQ(s->heard, 1);
  // Destroys the object at once and not at the end of a frame; s must not be used after this.
  engine::Object::DestroyImmediate(s->gameObject());
  bus.Publish(nullptr, event, true);  // would call into freed memory if not skipped
  // The dead handler is only skipped, not removed: its registration still counts.
  EXPECT_EQ(bus.HandlerCount<Leaf<7>>(), 1u);
}

}  // namespace eventtest
