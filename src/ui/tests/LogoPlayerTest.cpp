#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Engine.h"
#include "engine/device/Log.h"
#include "engine/time/Time.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "ui/screens/LogoPlayer.h"
#include "ui/screens/VideoPlayer.h"
#include "ui/templates/ScreenTemplates.h"

namespace {

using Lanternfall::UI::LogoPlayer;
using Lanternfall::UI::ScreenTemplates;
using Lanternfall::UI::VideoPlayer;

constexpr double kFrame = 1.0 / 60.0;

class LogoPlayerTest : public ::testing::Test {
 public:
  LogoPlayerTest() { engine::Log::SetEnabled(false); }
  ~LogoPlayerTest() override { engine::Log::SetEnabled(true); }

  // Steps until the logo is complete; the game time then, or none within 10 s.
  // A stallAt of 0 or more stalls the picture from then on.
  std::optional<double> TimeToComplete(LogoPlayer* logo, double stallAt = -1) {
    const double start = engine::Time::time();
    while (!logo->IsCompleted()) {
      if (engine::Time::time() - start > 10.0) return std::nullopt;
      if (stallAt >= 0 && engine::Time::time() - start >= stallAt) logo->videoPlayer->stalled = true;
      engine.Tick();
    }
    return engine::Time::time() - start;
  }

  engine::Engine engine;
};

TEST_F(LogoPlayerTest, LogoEndsAtTheFirstOfEndFrameStallAndLengthThenFades) {
  const struct {
    const char* name;
    int64_t frames;
    int prepareFrames;
    double stallAt;
    double ends;  // seconds from Play to the end of playing, before the 0.3 s fade
  } cases[] = {
      // 190 frames at 60 per second.
      {"end frame reached", 400, 1, -1, 190 * kFrame},
      // 100 frames end at 1.65 s, the picture then stands still; the length
      // time-out (1.67 + 1 s) comes before the second stall check (4 s).
      {"short clip", 100, 1, -1, 100 / 60.0 + 1.0},
      // Stalled after 1 s: the check at 2 s still saw new frames, the one at
      // 4 s sees none, long before the length time-out (7.67 s).
      {"stalled midway", 400, 1, 1.0, 4.0},
      {"stalled from the start", 400, 1, 0.0, 2.0},
      // Never prepared: the stall interval bounds the wait.
      {"never prepared", 400, -1, -1, 2.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LogoPlayer* logo = ScreenTemplates::BuildLogo();
    VideoPlayer* video = logo->videoPlayer.Get();
    video->frameCount = c.frames;
    video->prepareFrames = c.prepareFrames;
    logo->Play();
    auto took = TimeToComplete(logo, c.stallAt);
    ASSERT_TRUE(took.has_value());
    EXPECT_NEAR(*took, c.ends + logo->lerpTime, 3 * kFrame);
    EXPECT_FLOAT_EQ(logo->canvasGroup->alpha(), 1.0f);
    EXPECT_FALSE(video->enabled()) << "the player is switched off at the end";
    EXPECT_FALSE(logo->videoIsPlaying);
    engine::Object::DestroyImmediate(logo->gameObject());
  }
}

TEST_F(LogoPlayerTest, CoverFadesInOverTheLerpTimeOnce) {
  LogoPlayer* logo = ScreenTemplates::BuildLogo();
  logo->Play();
  engine.Tick();
  EXPECT_TRUE(logo->videoIsPlaying);
  EXPECT_FLOAT_EQ(logo->canvasGroup->alpha(), 0.0f);
  logo->Complete();
  for (int i = 0; i < 9; ++i) engine.Tick();
  const float halfway = logo->canvasGroup->alpha();
  EXPECT_GT(halfway, 0.3f);
  EXPECT_LT(halfway, 0.7f);
  logo->Complete();  // a second end changes nothing
  auto took = TimeToComplete(logo);
  ASSERT_TRUE(took.has_value());
  EXPECT_NEAR(*took, logo->lerpTime - 9 * kFrame, 2 * kFrame);
}

TEST_F(LogoPlayerTest, WithoutAVideoPlayerTheLogoEndsAtOnce) {
  LogoPlayer* logo = ScreenTemplates::BuildLogo();
  engine::Object::DestroyImmediate(logo->videoPlayer.Get());
  logo->Play();
  auto took = TimeToComplete(logo);
  ASSERT_TRUE(took.has_value());
  EXPECT_NEAR(*took, logo->lerpTime, 2 * kFrame);
}

}  // namespace
