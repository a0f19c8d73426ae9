// The feed hands a window's events and the auto-player's taps to the real
// input store, raycaster and event system.
#include <gtest/gtest.h>

#include "app/autoplay/AutoPlayer.h"
#include "app/host/InputFeed.h"
#include "engine/core/Engine.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/testing/UIFactory.h"

namespace {

using Lanternfall::App::AutoPlayer;
using Lanternfall::App::InputFeed;

// Puts one button on a canvas and counts its clicks. The feed is built from the engine, so engine
// must be declared before it. The Tick in SetUp gives the new objects a frame before a test asks
// where the button is.
class InputFeedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Screen::SetResolution(1136, 640);
    engine::Input::Reset();
    engine::UIFactory::CreateEventSystem();
    auto* canvas = engine::UIFactory::CreateCanvas("Canvas");
    button = engine::UIFactory::CreateButton("Play", canvas->transform(), "Play", {200, 80});
    button->onClick().AddListener([this] { ++clicks; });
    engine.Tick();
  }
  engine::Vector2 Centre() { return *AutoPlayer::ScreenPoint(button->gameObject()); }

  engine::Engine engine;
  InputFeed feed{engine};
  engine::Button* button = nullptr;
  int clicks = 0;
};

// The press goes out in the first frame and the release in the second, so the click is counted
// only after two ticks.
TEST_F(InputFeedTest, APressAndReleaseBetweenTwoFramesIsAClick) {
  feed.MouseDown(Centre());
  feed.MouseUp(Centre());
  engine.Tick();
  EXPECT_EQ(clicks, 0) << "the release waits for the next frame";
  EXPECT_FALSE(feed.idle());
  engine.Tick();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(feed.idle());
}

TEST_F(InputFeedTest, TwoQuickTapsAreTwoClicks) {
  feed.Tap(Centre());
  feed.Tap(Centre());
  // Two taps make four changes, down, up, down, up, and at one change a frame they need four
  // ticks.
  for (int i = 0; i < 4; ++i) engine.Tick();
  EXPECT_EQ(clicks, 2);
}

TEST_F(InputFeedTest, AHeldPressIsHandedOverEveryFrame) {
  feed.MouseDown(Centre());
  for (int i = 0; i < 5; ++i) {
    engine.Tick();
    // No new event arrives in these frames, yet the touch must still be there in each of them.
    ASSERT_EQ(engine::Input::touches().size(), 1u) << "frame " << i;
  }
  EXPECT_EQ(clicks, 0);
  feed.MouseUp(Centre());
  engine.Tick();
  EXPECT_EQ(clicks, 1);
}

TEST_F(InputFeedTest, AReleaseOffTheButtonIsNoClick) {
  feed.MouseDown(Centre());
  engine.Tick();
  feed.MouseMove({5, 5});
  feed.MouseUp({5, 5});
  // The press already went out in its own frame. Two more ticks leave time for the release to be
  // handed over before the count is checked.
  engine.Tick();
  engine.Tick();
  EXPECT_EQ(clicks, 0);
}

TEST_F(InputFeedTest, AKeyTappedBetweenFramesIsDownForOneFrame) {
  bool down = false, up = false, held = false;
  // Key edges last one frame, so they are sampled inside the frame, at its end, and checked after
  // the tick.
  engine.onEndOfFrame.Add([&] {
    down = engine::Input::GetKeyDown(engine::KeyCode::Escape);
    up = engine::Input::GetKeyUp(engine::KeyCode::Escape);
    held = engine::Input::GetKey(engine::KeyCode::Escape);
  });
  feed.KeyDown(engine::KeyCode::Escape);
  feed.KeyUp(engine::KeyCode::Escape);
  engine.Tick();
  // The first frame shows down and held, the second only up, although both events came before the
  // first tick.
  EXPECT_TRUE(down);
  EXPECT_TRUE(held);
  EXPECT_FALSE(up);
  engine.Tick();
  EXPECT_FALSE(down);
  EXPECT_TRUE(up);
  EXPECT_FALSE(held);
}

}  // namespace
