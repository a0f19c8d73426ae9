#include <gtest/gtest.h>

#include <ctime>

#include "engine/core/Engine.h"
#include "engine/time/RealClock.h"
#include "engine/time/Time.h"
#include "engine/time/VirtualClock.h"
#include "TestSupport.h"

namespace engine {
namespace {

TEST(TimeTest, FrameTimesFollowTheVirtualClock) {
  auto clock = std::make_unique<VirtualClock>(0.25, 1000);
  VirtualClock* virtualClock = clock.get();
  Engine engine(std::move(clock));
  EXPECT_EQ(Time::frameCount(), 0);
  engine.Tick();
  engine.Tick();
  EXPECT_EQ(Time::frameCount(), 2);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.25f);
  EXPECT_DOUBLE_EQ(Time::time(), 0.5);
  EXPECT_EQ(Time::UnixSeconds(), 1000);

  Time::SetTimeScale(2);
  engine.Tick();
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.5f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.25f);
  EXPECT_DOUBLE_EQ(Time::time(), 1.0);
  EXPECT_DOUBLE_EQ(Time::unscaledTime(), 0.75);
  EXPECT_EQ(Time::UnixSeconds(), 1000);

  // Real time that passes outside frames shows in the next frame's step.
  virtualClock->Advance(1.5);
  EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup(), 2.25);
  EXPECT_DOUBLE_EQ(Time::unscaledTime(), 0.75) << "frame values hold for the whole frame";
  engine.Tick();
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.75f);
  EXPECT_EQ(Time::UnixSeconds(), 1002);
}

TEST(TimeTest, TimeScaleRefusesNegativeAndNotANumber) {
  Engine engine;
  test::LogCapture log;
  Time::SetTimeScale(0.5f);
  Time::SetTimeScale(-1.0f);
  Time::SetTimeScale(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "out of range"));
}

TEST(TimeTest, RealClockMatchesTheSystemClock) {
  RealClock clock;
  // The C library's clock is the outside reference. time() reads the coarse clock, which may
  // lag a tick behind, so the fine one is read instead.
  auto seconds = [] {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<int64_t>(now.tv_sec);
  };
  int64_t before = seconds();
  int64_t unix = clock.UnixSeconds();
  int64_t after = seconds();
  EXPECT_GE(unix, before);
  EXPECT_LE(unix, after);
  double a = clock.Now();
  double b = clock.Now();
  EXPECT_GE(a, 0.0);
  EXPECT_GE(b, a);
}

}  // namespace
}  // namespace engine
