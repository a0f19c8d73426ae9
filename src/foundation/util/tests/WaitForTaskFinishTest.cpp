/*
 * Checks a result that can be set once, as data or as an error, and the ways to learn of it:
 * handlers added before or after the finish, and a routine that awaits the task. The finish stores
 * the result first and then runs the waiting handlers in order on the calling thread. The last two
 * tests use LockFreeHandlerList directly, where Add answers a token that Remove takes, and also
 * work it from several threads at once.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"
#include "engine/time/Time.h"
#include "foundation/util/events/LockFreeHandlerList.h"
#include "foundation/util/routines/WaitForTaskFinish.h"

namespace {

using Framework::Utils::LockFreeHandlerList;
using Task = Framework::Utils::WaitForTaskFinish<std::string>;

// What a handler saw: "value:<v>" or "error:<e>".
std::string Seen(Task& t) { return t.Error() ? "error:" + *t.Error() : "value:" + t.Value(); }

TEST(WaitForTaskFinishTest, HandlersRunOnceWithTheResult) {
  struct Case {
    const char* name;
    bool handlerBeforeFinish;
    bool asError;
    std::string seen;
  } cases[] = {
      {"added before SetData", true, false, "value:address"},
      {"added after SetData runs at once", false, false, "value:address"},
      {"added before SetError", true, true, "error:Don't have an instance"},
      {"added after SetError runs at once", false, true, "error:Don't have an instance"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Task task;
    EXPECT_TRUE(task.keepWaiting());
    std::vector<std::string> calls;
    auto handler = [&](Task& t) { calls.push_back(Seen(t)); };
    auto finish = [&] { c.asError ? task.SetError("Don't have an instance") : task.SetData("address"); };
    if (c.handlerBeforeFinish) {
      task.OnFinish(handler);
      // Adding a handler to an unfinished task must only queue it.
      EXPECT_TRUE(calls.empty());
      finish();
    } else {
      finish();
      task.OnFinish(handler);
    }
    // Comparing the whole vector checks both that the handler ran exactly once and what it saw.
    EXPECT_EQ(calls, std::vector<std::string>{c.seen});
    EXPECT_TRUE(task.Finished());
    EXPECT_FALSE(task.keepWaiting());
  }
}

TEST(WaitForTaskFinishTest, HandlersRunInTheOrderAdded) {
  Task task;
  std::vector<int> order;
  // The index is captured by value because the loop variable is gone when SetData runs the
  // handlers.
  for (int i = 0; i < 3; ++i) task.OnFinish([&order, i](Task&) { order.push_back(i); });
  task.SetData("x");
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

TEST(WaitForTaskFinishTest, AHandlerAddedInsideAHandlerRunsAtOnce) {
  Task task;
  std::vector<std::string> calls;
  // The task already counts as finished while its handlers run. The inner handler is therefore
  // called inside OnFinish, before "outer done" is added, and it can read the value.
  task.OnFinish([&](Task& t) {
    calls.push_back("outer");
    t.OnFinish([&](Task& inner) { calls.push_back("inner " + Seen(inner)); });
    calls.push_back("outer done");
  });
  task.SetData("v");
  EXPECT_EQ(calls, (std::vector<std::string>{"outer", "inner value:v", "outer done"}));
}

TEST(WaitForTaskFinishTest, ASecondFinishThrowsAndChangesNothing) {
  struct Case {
    const char* name;
    bool firstIsError;
    bool secondIsError;
  } cases[] = {
      {"data, then data", false, false},
      {"data, then error", false, true},
      {"error, then data", true, false},
      {"error, then error", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Task task;
    int calls = 0;
    task.OnFinish([&](Task&) { ++calls; });
    c.firstIsError ? task.SetError("first") : task.SetData("first");
    try {
      c.secondIsError ? task.SetError("second") : task.SetData("second");
      // Reached only when the second finish did not throw. The failure is recorded without an
      // exception, so the catch below does not take it.
      ADD_FAILURE() << "no exception";
    } catch (const std::logic_error& e) {
      EXPECT_STREQ(e.what(), "Should not reset value");
    }
    // The refused finish must not notify again, and the first result must stay. After data and
    // then error, Seen would answer "error:second" if the error had been stored before the throw.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Seen(task), c.firstIsError ? "error:first" : "value:first");
    // The handler stays in the list after it has run; finishing does not empty it.
    EXPECT_EQ(task.Event_FinishNotifier.size(), 1u);
  }
}

TEST(WaitForTaskFinishTest, AThrowingHandlerStopsTheRestButTheResultStays) {
  Task task;
  bool laterRan = false;
  task.OnFinish([](Task&) { throw std::runtime_error("handler broke"); });
  task.OnFinish([&](Task&) { laterRan = true; });
  // The handler's exception passes through SetData to whoever finished the task. The result is
  // stored before any handler runs, so it survives the throw.
  EXPECT_THROW(task.SetData("kept"), std::runtime_error);
  EXPECT_FALSE(laterRan);
  EXPECT_TRUE(task.Finished());
  EXPECT_EQ(task.Value(), "kept");
}

TEST(WaitForTaskFinishTest, ARoutineAwaitsItUntilFinished) {
  engine::Engine engine;
  struct Host : engine::Component {};
  Host* host = engine::GameObject::Create("Host")->AddComponent<Host>();
  auto task = std::make_shared<Task>();
  int resumedInFrame = -1;
  std::string value;
  // The captures live in the lambda object, not in the coroutine frame, so body has to be a named
  // local that outlives the routine. A temporary lambda would leave the references dangling after
  // the first suspension.
  auto body = [&]() -> engine::Routine {
    co_await task;
    resumedInFrame = engine::Time::frameCount();
    value = task->Value();
  };
  host->StartRoutine(body());
  for (int i = 0; i < 3; ++i) engine.Tick();
  EXPECT_EQ(resumedInFrame, -1);
  task->SetData("done");
  engine.Tick();
  // Three ticks pass while the task is open, and the routine resumes in the fourth. A resume from
  // inside SetData would have recorded frame 3.
  EXPECT_EQ(resumedInFrame, 4);
  EXPECT_EQ(value, "done");
}

TEST(LockFreeHandlerListTest, RemoveTakesOnlyItsOwnHandler) {
  LockFreeHandlerList<std::vector<int>&> list;
  auto a = list.Add([](std::vector<int>& v) { v.push_back(1); });
  list.Add([](std::vector<int>& v) { v.push_back(2); });
  list.Remove(a);
  // Removing a token twice, or one that was never handed out, must leave the other handlers alone.
  list.Remove(a);
  list.Remove(12345);
  std::vector<int> seen;
  list.Invoke(seen);
  EXPECT_EQ(seen, std::vector<int>{2});
}

TEST(LockFreeHandlerListTest, ConcurrentAddsAndRemovesLoseNothing) {
  LockFreeHandlerList<std::atomic<int>&> list;
  constexpr int kThreads = 4;
  constexpr int kPerThread = 100;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&list] {
      for (int i = 0; i < kPerThread; ++i) {
        auto kept = list.Add([](std::atomic<int>& n) { n += 1; });
        (void)kept;
        // The large step makes a leftover handler plain: the total should be 4 * 100 = 400, and
        // one survivor would add a million, while a lost kept handler would lower it.
        auto dropped = list.Add([](std::atomic<int>& n) { n += 1000000; });
        list.Remove(dropped);
      }
    });
  }
  // The joins come first so that all changes are complete and visible before the list is counted
  // and invoked.
  for (auto& t : threads) t.join();
  EXPECT_EQ(list.size(), static_cast<size_t>(kThreads * kPerThread));
  std::atomic<int> total{0};
  list.Invoke(total);
  EXPECT_EQ(total.load(), kThreads * kPerThread);
}

}  // namespace
