#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"
#include "engine/time/Time.h"
#include "engine/time/VirtualClock.h"
#include "foundation/util/routines/WaitForFrameRate.h"

namespace {

using Framework::Utils::WaitForFrameRate;

struct Host : engine::Component {};

// Plays frames of the given length until the wait ends (or the frame limit);
// answers the unscaled time at which it ended, negative when it did not.
struct FrameRun {
  explicit FrameRun(double frameSeconds, float timeScale = 1.0f) {
    auto clock = std::make_unique<engine::VirtualClock>(frameSeconds);
    this->clock = clock.get();
    engine = std::make_unique<engine::Engine>(std::move(clock));
    engine::Time::SetTimeScale(timeScale);
  }
  void Start(WaitForFrameRate wait) {
    Host* host = engine::GameObject::Create("Host")->AddComponent<Host>();
    host->StartRoutine(Body(std::move(wait)));
  }
  engine::Routine Body(WaitForFrameRate wait) {
    co_await wait;
    endedAt = engine::Time::unscaledTime();
  }
  void Play(int frames) {
    for (int i = 0; i < frames && endedAt < 0; ++i) engine->Tick();
  }
  engine::VirtualClock* clock;
  std::unique_ptr<engine::Engine> engine;
  double endedAt = -1;
};

TEST(WaitForFrameRateTest, TargetIsTheFramesOfOneWindow) {
  EXPECT_EQ(WaitForFrameRate(20, 0.5f, 20).TARGET_FPS, 10u);
  EXPECT_EQ(WaitForFrameRate(25, 0.3f, 1).TARGET_FPS, 7u);  // 7.5 floored
  EXPECT_EQ(WaitForFrameRate(20, -1.0f, 1).TARGET_FPS, 0u);
}

TEST(WaitForFrameRateTest, StopsAtASteadyRateOrAtTheTimeOut) {
  struct Case {
    const char* name;
    double frameSeconds;
    float timeScale;
    float timeout;
    double earliest;  // unscaled seconds at the end
    double latest;
  } cases[] = {
      {"30 frames per second: the first window", 1.0 / 30, 1, 20, 0.49, 0.6},
      {"5 frames per second: a little more than the time-out", 0.2, 1, 20, 20.0, 20.5},
      {"paused time scale does not stop the time-out", 0.2, 0, 20, 20.0, 20.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrameRun run(c.frameSeconds, c.timeScale);
    run.Start(WaitForFrameRate(20, 0.5f, c.timeout));
    run.Play(1000);
    EXPECT_GE(run.endedAt, c.earliest);
    EXPECT_LE(run.endedAt, c.latest);
  }
}

TEST(WaitForFrameRateTest, ANegativeTimeOutWaitsOnlyForTheFrameRate) {
  FrameRun run(0.2);
  run.Start(WaitForFrameRate(20, 0.5f, -1));
  run.Play(500);  // 100 s of 5 frames per second
  EXPECT_LT(run.endedAt, 0);
  const double speedUp = engine::Time::unscaledTime();
  run.clock->SetFrameSeconds(1.0 / 30);
  run.Play(100);
  ASSERT_GT(run.endedAt, 0);
  // The window running at the change still had slow frames; the next one is steady.
  EXPECT_LE(run.endedAt - speedUp, 1.1);
}

}  // namespace
