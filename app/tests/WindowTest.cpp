// The game's real window on a virtual display: mouse events synthesized
// into SDL's queue reach the screen through the window's event loop, and
// closing the window ends the run through the engine's quit.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <sstream>

#include "FreshGame.h"
#include "VirtualDisplay.h"
#include "app/host/GameBoot.h"
#include "app/host/GameHost.h"
#include "engine/core/Engine.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/tests/TestSupport.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/testing/UIFactory.h"

namespace {

using Lanternfall::App::AutoPlayer;
using Lanternfall::App::GameHost;
using Lanternfall::App::GameOptions;

const std::filesystem::path kArtifacts = LNF_ARTIFACT_DIR;

SDL_Window* GameWindow() {
  for (uint32_t id = 1; id < 16; ++id) {
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  }
  return nullptr;
}

// Pushes what a mouse click at a screen point (origin lower-left) makes SDL report.
void PushClick(engine::Vector2 at) {
  SDL_Window* window = GameWindow();
  ASSERT_NE(window, nullptr);
  const int x = static_cast<int>(at.x), y = engine::Screen::height() - static_cast<int>(at.y);
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = SDL_GetWindowID(window);
  e.motion.x = x;
  e.motion.y = y;
  SDL_PushEvent(&e);
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event b{};
    b.type = type;
    b.button.windowID = SDL_GetWindowID(window);
    b.button.button = SDL_BUTTON_LEFT;
    b.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    b.button.clicks = 1;
    b.button.x = x;
    b.button.y = y;
    SDL_PushEvent(&b);
  }
}

void PushKey(SDL_Keycode key) {
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = GameWindow() ? SDL_GetWindowID(GameWindow()) : 0;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
  }
}

void PushClose() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
    // The system's X and D-Bus libraries that SDL loads leak at exit, which
    // LeakSanitizer cannot tell from ours; the window runs in the normal suite.
    GTEST_SKIP() << "not under AddressSanitizer";
#endif
    display = std::make_unique<app_test::VirtualDisplay>();
    if (display->name().empty()) GTEST_SKIP() << "no Xvfb (scripts/install-deps installs it)";
    const char* old = std::getenv("DISPLAY");
    if (old) savedDisplay = old;
    setenv("DISPLAY", display->name().c_str(), 1);
    // The sound device is not under test; the virtual display has none.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::filesystem::create_directories(kArtifacts);
    options.dataDir = dir.path();
    options.contentDir = LNF_BUILD_DATA_DIR;
  }
  void TearDown() override {
    if (savedDisplay.empty()) unsetenv("DISPLAY"); else setenv("DISPLAY", savedDisplay.c_str(), 1);
    display.reset();
    engine::PlayerPrefs::Reload();
  }

  engine::test::TempDir dir;
  std::unique_ptr<app_test::VirtualDisplay> display;
  std::string savedDisplay;
  GameOptions options;
};

TEST_F(WindowTest, AClickInTheWindowReachesAButtonEscapeIsTheBackKeyAndClosingQuits) {
  GameHost host(options, std::cout);
  host.Prepare();
  int clicks = 0, quits = 0, backs = 0;
  int64_t clickedAt = -1;
  engine::Button* button = nullptr;
  const std::filesystem::path shot = kArtifacts / "window-click.png";
  std::filesystem::remove(shot);
  const int code = host.Run([&](GameHost& h) {
    engine::UIFactory::CreateEventSystem();
    auto* canvas = engine::UIFactory::CreateCanvas("Canvas");
    button = engine::UIFactory::CreateButton("Play", canvas->transform(), "Play", {240, 90});
    button->onClick().AddListener([&] {
      ++clicks;
      clickedAt = h.frame();
    });
    h.engine().onEndOfFrame.Add([&] {
      if (h.frame() == 10) PushClick(*AutoPlayer::ScreenPoint(button->gameObject()));
      if (h.frame() == 12) PushKey(SDLK_ESCAPE);
      if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) ++backs;
      if (clickedAt >= 0 && h.frame() == clickedAt + 5) {
        EXPECT_TRUE(h.SaveFrame(shot));
        PushClose();
      }
      if (h.frame() > 600) PushClose();
    });
    struct QuitProbe : engine::Component {
      int* quits = nullptr;
      void OnApplicationQuit() override { ++*quits; }
    };
    engine::GameObject::Create("Probe")->AddComponent<QuitProbe>()->quits = &quits;
    return true;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(backs, 1) << "Escape is the back key, down for one frame";
  EXPECT_EQ(quits, 1) << "closing the window quits through the engine";
  EXPECT_GT(std::filesystem::file_size(shot), 0u);
}

// The game itself in the window: the logo, the title's tap and the first
// line, all through synthesized mouse clicks in SDL's queue.
TEST_F(WindowTest, ClicksThroughTheTitleToTheFirstLine) {
  app_test::FreshGame();
  GameHost host(options, std::cout);
  host.Prepare();
  std::ostringstream out;
  Lanternfall::App::EventPrinter printer(out);
  std::unique_ptr<AutoPlayer> player;
  const std::filesystem::path shot = kArtifacts / "window-first-line.png";
  std::filesystem::remove(shot);
  bool lined = false, titled = false;
  int64_t lastFrame = 0;
  printer.onShotEvent = [&](Lanternfall::App::ShotEvent e) {
    if (e == Lanternfall::App::ShotEvent::Title) titled = true;
    if (e != Lanternfall::App::ShotEvent::Line || lined) return;
    lined = true;
    EXPECT_TRUE(host.SaveFrame(shot));
    PushClose();
  };
  const int code = host.Run([&](GameHost& h) {
    player = std::make_unique<AutoPlayer>(
        h.engine(),
        [](engine::Vector2 at) {
          PushClick(at);
          return true;
        },
        printer, AutoPlayer::Options{});
    // A safety net of real time for a slow machine: two minutes.
    h.engine().onEndOfFrame.Add([&] {
      lastFrame = h.frame();
      if (h.frame() > 60 * 120) PushClose();
    });
    return Lanternfall::App::BootGame(h);
  });
  player.reset();
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(titled) << out.str();
  ASSERT_TRUE(lined) << "after " << lastFrame << " frames:\n" << out.str();
  const std::string events = out.str();
  EXPECT_EQ(events.rfind("TITLE\nEPISODE S01E01\nLINE : The harbor lanterns", 0), 0u) << events;
  EXPECT_GT(std::filesystem::file_size(shot), 0u);
}

}  // namespace
