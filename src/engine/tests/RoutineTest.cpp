/*
 * Drives coroutine routines and tasks posted to the main thread one frame at a time and compares
 * what they did with frame numbers worked out by hand. A test makes an Engine, adds a Host to a
 * new object, starts a routine on it and then ticks, so the test alone decides when frames pass.
 * Bodies capture logs and counters by reference, which show the order of their steps. An Engine
 * has to exist before anything is posted; the last test shows the refusal without one.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/routine/MainThread.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHost.h"
#include "engine/time/Time.h"
#include "engine/time/VirtualClock.h"
#include "TestSupport.h"

namespace engine {
namespace {

// Frames of a tenth of a second keep the expected frame numbers easy to read.
std::unique_ptr<Clock> TenthClock() { return std::make_unique<VirtualClock>(0.1); }

struct Host : Component {};

Host* NewHost(const char* name = "Host") { return GameObject::Create(name)->AddComponent<Host>(); }

void Tick(Engine& engine, int frames) {
  for (int i = 0; i < frames; ++i) engine.Tick();
}

// Runs until the routine ends; answers the frame in which it did.
int FrameOfEnd(Engine& engine, const RoutineHandle& routine) {
  // The bound of 1000 frames turns a routine that does not end into a failed comparison instead of
  // a hang. One that already ended gets no tick, so the answer is then the current frame, 0 on a
  // new engine.
  for (int i = 0; i < 1000 && routine.IsRunning(); ++i) engine.Tick();
  return Time::frameCount();
}

TEST(RoutineTest, FirstStepRunsInsideTheStart) {
  Engine engine;
  std::vector<std::string> log;
  // A coroutine lambda reaches its captures through the closure object, so the closure is a named
  // local that outlives the last resume; a temporary would leave the second step with dangling
  // references.
  auto body = [&]() -> Routine {
    log.push_back("first step");
    co_await NextFrame{};
    log.push_back("second step");
  };
  NewHost()->StartRoutine(body());
  EXPECT_EQ(log, (std::vector<std::string>{"first step"}));
  engine.Tick();
  EXPECT_EQ(log, (std::vector<std::string>{"first step", "second step"}));
}

TEST(RoutineTest, WaitsResumeInTheFirstFrameAfterTheirTime) {
  struct Case {
    const char* name;
    float timeScale;
    std::function<Routine()> body;
    // A frame adds 0.1 s of real time: 0.55 s is passed in frame 6, and 0.5 s at half speed needs
    // 0.5 / 0.05 = 10 frames. An end frame of 0 means the body ran through inside StartRoutine.
    int endFrame;  // started before frame 1
  } cases[] = {
      {"next frame", 1, []() -> Routine { co_await NextFrame{}; }, 1},
      {"0 s", 1, []() -> Routine { co_await WaitForSeconds(0); }, 1},
      {"0 s at scale 0", 0, []() -> Routine { co_await WaitForSeconds(0); }, 1},
      {"negative", 1, []() -> Routine { co_await WaitForSeconds(-1); }, 1},
      {"0.5 s", 1, []() -> Routine { co_await WaitForSeconds(0.5); }, 5},
      {"0.55 s", 1, []() -> Routine { co_await WaitForSeconds(0.55); }, 6},
      {"0.5 s at half speed", 0.5f, []() -> Routine { co_await WaitForSeconds(0.5); }, 10},
      {"0.5 s real at half speed", 0.5f,
       []() -> Routine { co_await WaitForSecondsRealtime(0.5); }, 5},
      {"0.5 s real at scale 0", 0, []() -> Routine { co_await WaitForSecondsRealtime(0.5); }, 5},
      {"until frame 3",
       1, []() -> Routine { co_await WaitUntil([] { return Time::frameCount() >= 3; }); }, 3},
      {"while before frame 4",
       1, []() -> Routine { co_await WaitWhile([] { return Time::frameCount() < 4; }); }, 4},
      {"a satisfied predicate does not wait",
       1, []() -> Routine { co_await WaitUntil([] { return true; }); }, 0},
      {"two waits add up", 1,
       []() -> Routine {
         co_await WaitForSeconds(0.2);
         co_await WaitForSeconds(0.3);
       },
       5},
  };
  for (const auto& c : cases) {
    Engine engine(TenthClock());
    Time::SetTimeScale(c.timeScale);
    RoutineHandle routine = NewHost()->StartRoutine(c.body());
    EXPECT_EQ(FrameOfEnd(engine, routine), c.endFrame) << c.name;
  }
}

// Counts how often it was asked, as the foundation's awaitables will be.
struct CountingWait : CustomWait {
  int asked = 0;
  int answerFalseAt = 3;
  // Counts before it compares, so with 3 the calls answer true, true, false: one inside the start,
  // then one each in frames 1 and 2.
  bool keepWaiting() override { return ++asked < answerFalseAt; }
};

TEST(RoutineTest, CustomWaitIsAskedAtOnceAndThenOncePerFrame) {
  Engine engine;
  auto wait = std::make_shared<CountingWait>();
  // The wait is a parameter, not a capture: the coroutine frame holds its own shared_ptr while the
  // test keeps one to read the count.
  auto body = [](std::shared_ptr<CountingWait> w) -> Routine { co_await w; };
  RoutineHandle routine = NewHost()->StartRoutine(body(wait));
  EXPECT_EQ(wait->asked, 1);
  EXPECT_EQ(FrameOfEnd(engine, routine), 2);
  EXPECT_EQ(wait->asked, 3);
}

TEST(RoutineTest, NestedAndAwaitedRoutines) {
  Engine engine(TenthClock());
  std::vector<std::string> log;
  auto mark = [&](const std::string& what) {
    log.push_back(what + "@" + std::to_string(Time::frameCount()));
  };
  auto child = [&]() -> Routine {
    mark("child starts");
    co_await WaitForSeconds(0.2);
    mark("child ends");
  };
  auto failing = [&]() -> Routine {
    co_await NextFrame{};
    throw std::runtime_error("child failed");
  };
  auto parent = [&]() -> Routine {
    mark("parent starts");
    // The child starts at once, and the parent resumes in the very frame in which the child ends,
    // so both marks carry frame 2.
    co_await child();
    mark("parent after child");
    try {
      // Starts in frame 2 and throws in frame 3. The exception comes out of this co_await, so the
      // parent can catch it and go on in the same frame.
      co_await failing();
    } catch (const std::exception& e) {
      mark(std::string("parent caught ") + e.what());
    }
  };
  Host* host = NewHost();
  RoutineHandle first = host->StartRoutine(parent());
  auto waiter = [&]() -> Routine {
    // Awaits the handle of a routine that is already running; it is not started a second time.
    co_await first;
    mark("waiter sees parent end");
  };
  host->StartRoutine(waiter());
  Tick(engine, 5);
  EXPECT_EQ(log, (std::vector<std::string>{"parent starts@0", "child starts@0", "child ends@2",
                                           "parent after child@2", "parent caught child failed@3",
                                           "waiter sees parent end@3"}));
}

TEST(RoutineTest, UncaughtExceptionEndsTheRoutineAndIsLogged) {
  Engine engine;
  test::LogCapture log;
  auto body = []() -> Routine {
    co_await NextFrame{};
    throw std::runtime_error("broken step");
  };
  RoutineHandle routine = NewHost("Broken")->StartRoutine(body());
  engine.Tick();
  EXPECT_FALSE(routine.IsRunning());
  ASSERT_TRUE(log.Contains(LogLevel::Exception, "broken step"));
  EXPECT_EQ(log.lines().back().where, "routine of 'Broken'");
}

// Marks its destruction, to show a stopped routine's frame is gone.
struct Guard {
  bool* destroyed;
  ~Guard() { *destroyed = true; }
};

TEST(RoutineTest, RoutinesEndWithTheirOwner) {
  struct Case {
    const char* name;
    // Two of the cases destroy the Host itself, so the pointer must not be used after this call.
    std::function<void(Host*)> end;
  } cases[] = {
      {"object deactivated", [](Host* h) { h->gameObject()->SetActive(false); }},
      {"parent deactivated",
       [](Host* h) {
         GameObject* parent = GameObject::Create("Parent");
         h->transform()->SetParent(parent->transform());
         parent->SetActive(false);
       }},
      {"object destroyed", [](Host* h) { Object::DestroyImmediate(h->gameObject()); }},
      {"component destroyed", [](Host* h) { Object::DestroyImmediate(h); }},
      {"stopped", [](Host* h) { h->StopAllRoutines(); }},
  };
  for (const auto& c : cases) {
    Engine engine;
    int steps = 0;
    int target = 0;
    bool frameDestroyed = false;
    auto body = [&]() -> Routine {
      // A local of the coroutine lives in its frame. The loop has no exit, so the destructor can
      // run only when the frame itself is destroyed.
      Guard guard{&frameDestroyed};
      for (;;) {
        ++steps;
        target += 10;
        co_await NextFrame{};
      }
    };
    Host* host = NewHost();
    RoutineHandle routine = host->StartRoutine(body());
    engine.Tick();
    c.end(host);
    EXPECT_FALSE(routine.IsRunning()) << c.name;
    EXPECT_TRUE(frameDestroyed) << c.name;
    Tick(engine, 3);
    // One step inside the start and one in the first tick make 2 steps and a target of 20; the
    // three later ticks add nothing.
    EXPECT_EQ(steps, 2) << c.name;
    EXPECT_EQ(target, 20) << c.name << ": the routine's target stays as it was left";
  }
}

TEST(RoutineTest, DisablingTheComponentKeepsItsRoutines) {
  Engine engine;
  int steps = 0;
  auto body = [&]() -> Routine {
    for (;;) {
      ++steps;
      co_await NextFrame{};
    }
  };
  Host* host = NewHost();
  host->StartRoutine(body());
  host->SetEnabled(false);
  Tick(engine, 2);
  // One step inside the start and one in each of the two frames: unlike a deactivated object, a
  // disabled component does not end its routines.
  EXPECT_EQ(steps, 3);
}

TEST(RoutineTest, StopFromInsideEndsAtTheNextWait) {
  Engine engine;
  std::vector<std::string> log;
  Host* host = NewHost();
  auto closing = [&]() -> Routine {
    log.push_back("closing starts");
    co_await NextFrame{};
    log.push_back("closing goes on");
  };
  auto playing = [&]() -> Routine {
    co_await NextFrame{};
    // Stops the routine that is executing this line. A coroutine can be left only where it
    // suspends, so the step runs on to its next co_await and ends there.
    host->StopAllRoutines();
    // Started after the stop, so it survives. Its first step runs inside this call and is
    // therefore logged before the rest of the stopped step.
    host->StartRoutine(closing());
    log.push_back("rest of the stopped step");
    co_await NextFrame{};
    log.push_back("never");
  };
  host->StartRoutine(playing());
  Tick(engine, 3);
  EXPECT_EQ(log, (std::vector<std::string>{"closing starts", "rest of the stopped step",
                                           "closing goes on"}));
}

TEST(RoutineTest, InactiveOwnerCannotStart) {
  Engine engine;
  test::LogCapture log;
  bool ran = false;
  auto body = [&]() -> Routine {
    ran = true;
    co_return;
  };
  Host* host = NewHost("Sleeping");
  host->gameObject()->SetActive(false);
  // Calling body() makes the routine without running it, and the refused start takes no first
  // step, so ran stays false.
  RoutineHandle routine = host->StartRoutine(body());
  EXPECT_FALSE(ran);
  EXPECT_FALSE(routine.IsRunning());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Sleeping' is inactive"));
}

TEST(RoutineTest, PlainObjectHost) {
  struct Downloader {
    RoutineHost routines;
  };
  Engine engine;
  int steps = 0;
  auto body = [&]() -> Routine {
    for (;;) {
      ++steps;
      co_await NextFrame{};
    }
  };
  auto downloader = std::make_unique<Downloader>();
  RoutineHandle routine = downloader->routines.StartRoutine(body());
  engine.Tick();
  NewHost()->StopRoutine(routine);  // another host cannot stop it
  EXPECT_TRUE(routine.IsRunning());
  downloader.reset();
  EXPECT_FALSE(routine.IsRunning());
  engine.Tick();
  EXPECT_EQ(steps, 2);
}

TEST(MainThreadTest, PostedTasksRunInAFrameAfterTheirRealDelay) {
  Engine engine(TenthClock());
  Time::SetTimeScale(0.25f);  // a delay is real time: the scale does not stretch it
  std::vector<std::string> ran;
  auto mark = [&](const char* what) {
    return [&ran, what] { ran.push_back(std::string(what) + "@" + std::to_string(Time::frameCount())); };
  };
  MainThread::Post(mark("now"));
  MainThread::Post(mark("0.3 s"), 0.3);
  std::thread worker([&] {
    EXPECT_FALSE(MainThread::IsMainThread());
    MainThread::Post(mark("from worker"));
  });
  // Joined before the first tick, so the worker's task is already queued behind "now" when frame 1
  // runs.
  worker.join();
  EXPECT_TRUE(MainThread::IsMainThread());
  EXPECT_TRUE(ran.empty()) << "nothing runs inside Post";
  engine.Tick();
  MainThread::Post(mark("posted in frame 1"));
  // Real time reaches 0.3 s in frame 3. A scaled delay would need 0.3 / 0.025 = 12 frames and
  // would not show up within these five.
  Tick(engine, 4);
  EXPECT_EQ(ran, (std::vector<std::string>{"now@1", "from worker@1", "posted in frame 1@2",
                                           "0.3 s@3"}));
}

TEST(MainThreadTest, PostsFromManyThreadsAllArrive) {
  Engine engine;
  // A plain int is enough: the workers only post, and the increments run on this thread during the
  // tick.
  int count = 0;
  std::vector<std::thread> workers;
  for (int t = 0; t < 8; ++t) {
    workers.emplace_back([&] {
      for (int i = 0; i < 500; ++i) MainThread::Post([&] { ++count; });
    });
  }
  for (auto& w : workers) w.join();
  engine.Tick();
  EXPECT_EQ(count, 4000);
}

TEST(MainThreadTest, PostWithoutEngineIsRefused) {
  // No Engine is alive here, as the other tests' engines end with their scopes.
  EXPECT_FALSE(MainThread::Post([] {}));
}

}  // namespace
}  // namespace engine
