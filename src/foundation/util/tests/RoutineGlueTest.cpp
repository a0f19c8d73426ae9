/*
 * Tests the pieces that link engine routines to long-lived hosts, standard futures and web
 * requests. Routines are started on a host component and advanced by engine ticks, and a frame
 * counter or the running state of the handle shows how far they got. The awaiter is tested without
 * an engine, through a fake request that the test finishes by hand.
 */
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/routine/Routine.h"
#include "engine/tests/TestSupport.h"
#include "engine/time/Time.h"
#include "foundation/util/routines/RoutineHelper.h"
#include "foundation/util/routines/RoutineManager.h"
#include "foundation/util/routines/TaskExtensions.h"
#include "foundation/util/routines/WebRequestAwaiter.h"

namespace {

using Framework::Utils::RoutineHelper;
using Framework::Utils::RoutineManager;
using Framework::Utils::TaskExtensions;

// Counts once as soon as it is started, before the first wait, and then once per frame. It never
// ends by itself and keeps a reference to the counter, which must stay alive for as long as the
// routine is resumed.
engine::Routine CountFrames(int& frames) {
  for (;;) {
    ++frames;
    co_await engine::NextFrame{};
  }
}

void LoadEmpty(engine::Engine& engine) {
  engine::SceneManager::Register("GlueEmpty", [](engine::Scene&) {});
  engine::SceneManager::LoadScene("GlueEmpty");
  // LoadScene is followed by a frame so that the load is carried out. Callers must add this tick
  // to their frame counts.
  engine.Tick();
}

TEST(RoutineHostTest, RoutineHelperIsKeptAndMadeAgainAfterItsObjectIsDestroyed) {
  engine::Engine engine;
  RoutineHelper* helper = RoutineHelper::Instance();
  ASSERT_NE(helper, nullptr);
  EXPECT_EQ(helper->gameObject()->name(), "RoutineHelper");
  EXPECT_EQ(RoutineHelper::Instance(), helper);
  int frames = 0;
  helper->StartRoutine(CountFrames(frames));
  LoadEmpty(engine);
  engine.Tick();
  // One count from the start, one from the tick in LoadEmpty and one from the tick after it.
  EXPECT_EQ(frames, 3);  // the routine lived through the scene load
  EXPECT_EQ(RoutineHelper::Instance(), helper);

  engine::Object::DestroyImmediate(helper->gameObject());
  RoutineHelper* again = RoutineHelper::Instance();
  ASSERT_NE(again, nullptr);
  // The new helper could have the old one's address, so the test looks for exactly one live helper
  // instead of comparing pointers.
  EXPECT_EQ(engine::Object::FindObjectsOfType<RoutineHelper>(), std::vector<RoutineHelper*>{again});
}

TEST(RoutineHostTest, RoutineManagerRunsRoutinesOnItsKeptHost) {
  // The manager is reached through a static, so the second run checks that it does not hold on to
  // the host that went with the first engine.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "first engine" : "a later engine gets a new host");
    engine::Engine engine;
    RoutineManager& manager = RoutineManager::Instance();
    ASSERT_NE(manager.behaviour(), nullptr);
    EXPECT_EQ(manager.behaviour()->gameObject()->name(), "RoutineHandler");
    int frames = 0;
    auto handle = manager.StartRoutine(CountFrames(frames));
    EXPECT_TRUE(handle.IsRunning());
    LoadEmpty(engine);
    // One count from the start and one from the tick in LoadEmpty.
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(&RoutineManager::Instance(), &manager);
  }
}

TEST(AsRoutineTest, EndsWhenTheTaskCompletes) {
  // In the last case the promise is moved into a local and destroyed without a value. The future
  // then holds a broken promise error, which has to end the routine quietly, unlike the
  // runtime_error before it.
  struct Case {
    const char* name;
    std::function<void(std::promise<int>&)> complete;
    bool logsError;
  } cases[] = {
      {"a value ends it", [](std::promise<int>& p) { p.set_value(3); }, false},
      {"a failure is thrown inside the routine",
       [](std::promise<int>& p) { p.set_exception(std::make_exception_ptr(std::runtime_error("bind failed"))); },
       true},
      {"an abandoned task counts as cancelled and ends it like a success",
       [](std::promise<int>& p) { std::promise<int> dropped = std::move(p); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::test::LogCapture log;
    engine::Engine engine;
    // An empty component, needed because a routine is started on one.
    struct Host : engine::Component {};
    Host* host = engine::GameObject::Create("Host")->AddComponent<Host>();
    std::promise<int> promise;
    auto running = host->StartRoutine(TaskExtensions::AsRoutine(promise.get_future()));
    engine.Tick();
    engine.Tick();
    // Two frames have passed without a result, so the routine is truly waiting and does not just
    // run out.
    EXPECT_TRUE(running.IsRunning());
    c.complete(promise);
    // One frame after completion is enough for the routine to notice and end.
    engine.Tick();
    EXPECT_FALSE(running.IsRunning());
    EXPECT_EQ(log.Contains(engine::LogLevel::Exception, "bind failed"), c.logsError);
  }
}

TEST(AsRoutineTest, AFinishedTaskEndsInsideTheStart) {
  engine::Engine engine;
  struct Host : engine::Component {};
  Host* host = engine::GameObject::Create("Host")->AddComponent<Host>();
  std::promise<void> promise;
  promise.set_value();
  auto running = host->StartRoutine(TaskExtensions::AsRoutine(promise.get_future()));
  // No Tick has run: a future that is ready at the start never makes the routine wait for a frame.
  EXPECT_FALSE(running.IsRunning());
}

class FakeRequest : public Framework::Utils::IWebRequestOperation {
 public:
  bool isDone() const override { return done; }
  engine::Event<>& completed() override { return completedEvent; }
  void Finish() {
    // Set before the event goes out, so a continuation that asks isDone gets true.
    done = true;
    completedEvent.Invoke();
  }
  bool done = false;
  engine::Event<> completedEvent;
};

TEST(WebRequestAwaiterTest, RunsTheLastContinuationOnCompletion) {
  auto request = std::make_shared<FakeRequest>();
  std::vector<std::string> calls;
  {
    Framework::Utils::WebRequestAwaiter awaiter(request);
    EXPECT_FALSE(awaiter.IsCompleted());
    awaiter.OnCompleted([&] { calls.push_back("first"); });
    // The awaiter has room for one continuation, so this one replaces "first".
    awaiter.OnCompleted([&] { calls.push_back("second"); });
    request->Finish();
    EXPECT_TRUE(awaiter.IsCompleted());
    EXPECT_EQ(calls, std::vector<std::string>{"second"});
  }
  // A request that completes after its awaiter is gone calls nobody.
  auto late = std::make_shared<FakeRequest>();
  {
    // The request outlives this awaiter and still raises its event, so the awaiter has to withdraw
    // its callback when it is destroyed.
    Framework::Utils::WebRequestAwaiter awaiter(late);
    awaiter.OnCompleted([&] { calls.push_back("late"); });
  }
  late->Finish();
  EXPECT_EQ(calls, std::vector<std::string>{"second"});
}

}  // namespace
