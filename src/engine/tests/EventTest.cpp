/*
 * Pins down how Event orders, removes and calls its listeners, including changes made during a
 * call and listeners whose component has been destroyed. In the table test the listeners append a
 * letter and their argument to the shared g_calls, so one string shows who ran and in what order.
 * That string has to be cleared before each call that is checked.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {

std::string g_calls;
void Free(int v) { g_calls += "f" + std::to_string(v); }
void Other(int v) { g_calls += "o" + std::to_string(v); }

struct Listener {
  std::string tag;
  void On(int v) { g_calls += tag + std::to_string(v); }
};

TEST(EventTest, RemovalIsByIdentityAndTakesTheLastOne) {
  Listener a{"a"};
  Listener b{"b"};
  struct Case {
    const char* name;
    std::function<void(Event<int>&)> change;
    const char* expected;
  } cases[] = {
      {"all listeners in order", [](Event<int>&) {}, "f1a1b1f1x1"},
      {"free function: last registration goes",
       [](Event<int>& e) { e.Remove(&Free); }, "f1a1b1x1"},
      {"method of one object only",
       [&](Event<int>& e) { e.Remove(&a, &Listener::On); }, "f1b1f1x1"},
      {"unknown identities change nothing",
       [&](Event<int>& e) {
         e.Remove(&Other);
         Listener c{"c"};
         e.Remove(&c, &Listener::On);
         e.Remove(Event<int>::Token{999});
       },
       "f1a1b1f1x1"},
  };
  for (const auto& c : cases) {
    // A fresh event per row keeps the changes apart. Free is registered first and fourth, so
    // removing it once turns "f1a1b1f1x1" into "f1a1b1x1": the later entry goes and the first
    // stays.
    Event<int> e;
    e.Add(&Free);
    e.Add(&a, &Listener::On);
    e.Add(&b, &Listener::On);
    e.Add(&Free);
    // The lambda cannot be named again for Remove, so the token is kept as its identity.
    auto token = e.Add([](int v) { g_calls += "x" + std::to_string(v); });
    c.change(e);
    g_calls.clear();
    e.Invoke(1);
    EXPECT_EQ(g_calls, c.expected) << c.name;
    e.Remove(token);
    g_calls.clear();
    e(2);
    EXPECT_EQ(g_calls.find('x'), std::string::npos) << c.name;
  }
}

TEST(EventTest, ChangesDuringAnInvocationApplyFromTheNext) {
  Event<> e;
  int first = 0;
  int second = 0;
  // Declared ahead of Add because the lambda captures it by reference; it is read during Invoke,
  // when Add has already stored the token.
  Event<>::Token self = 0;
  self = e.Add([&] {
    ++first;
    e.Remove(self);
    e.Add([&] { ++second; });
  });
  e.Invoke();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  e.Invoke();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);

  Event<> copy(e);
  EXPECT_TRUE(copy.empty()) << "a copy starts without the original's listeners";
}

TEST(EventTest, MethodOfADestroyedComponentIsSkipped) {
  struct Counter : Component {
    int count = 0;
    void Hit() { ++count; }
  };
  Engine engine;
  Event<> e;
  int others = 0;
  Counter* counter = GameObject::Create("C")->AddComponent<Counter>();
  e.Add(counter, &Counter::Hit);
  e.Add([&] { ++others; });
  e.Invoke();
  // The count is read before the object is destroyed, since the pointer dangles afterwards. After
  // that, only the second listener can show that the call went through.
  EXPECT_EQ(counter->count, 1);
  Object::DestroyImmediate(counter->gameObject());
  e.Invoke();  // would call into freed memory without the check
  EXPECT_EQ(others, 2);
}

}  // namespace
}  // namespace engine
