#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/autoplay/AutoPlayer.h"
#include "app/autoplay/EventPrinter.h"
#include "app/autoplay/HeadlessServices.h"
#include "app/host/GameOptions.h"
#include "app/host/InputFeed.h"
#include "app/host/LocalGameServer.h"
#include "app/host/LocalStore.h"

namespace engine {
class Engine;
namespace net {
class CurlHttpClient;
}
class SdlRenderer;
class VirtualClock;
}  // namespace engine

namespace Lanternfall::App {

// Runs the game: the data folders, the deployment settings, the local game
// server (unless another is given), the engine on the virtual clock with the
// auto-player (headless) or on the real clock in a window, and the pictures
// asked for. The start scene is put up by the boot step given to Run.
class GameHost {
 public:
  static constexpr int kWidth = 1136;
  static constexpr int kHeight = 640;
  // Headless, after the run has reached its end: at most this many more
  // frames for the queued actions to reach the server.
  static constexpr int kDrainFrames = 600;
  // Headless, a frame with requests in flight waits this long at most for the
  // network, so the virtual clock does not run past the server's answers.
  static constexpr int kHttpWaitMilliseconds = 5;

  GameHost(GameOptions options, std::ostream& events);
  ~GameHost();
  GameHost(const GameHost&) = delete;
  GameHost& operator=(const GameHost&) = delete;

  // Folders, settings and server; throws std::runtime_error.
  void Prepare();
  // Frames until the game quits, the window closes or the run's end; the
  // exit code. boot runs once the engine stands, before the first frame, and
  // answers false (with the reason logged) when the game cannot start.
  int Run(const std::function<bool(GameHost&)>& boot);

  // The headless run has reached its end (episodes played, out of energy):
  // the queued actions drain, then the game quits.
  void FinishRun();

  const GameOptions& options() const { return options_; }
  const std::string& serverUrl() const { return serverUrl_; }
  std::filesystem::path settingsFile() const { return options_.contentDir / "content" / "settings" / "deployment.json"; }
  // The products local play's store sells (LocalStore); none when it is missing.
  std::filesystem::path storeCatalogue() const {
    return options_.contentDir / "content" / "settings" / "LocalStore.json";
  }
  std::filesystem::path configDocument() const {
    return options_.contentDir / "content" / "GameConfig" / "config_all.json";
  }
  engine::Engine& engine() { return *engine_; }
  // The transport the game's clients share (made before the boot runs).
  const std::shared_ptr<engine::net::CurlHttpClient>& http() const { return http_; }
  EventPrinter& printer() { return printer_; }
  InputFeed& input() { return *input_; }
  AutoPlayer* autoPlayer() { return autoPlayer_.get(); }
  int64_t frame() const { return frame_; }

  // Writes the picture of the frame just run; false (with the reason on the log) when it cannot.
  bool SaveFrame(const std::filesystem::path& path);

  // Headless: while this answers true the run's end waits, for a caller that
  // plays on in the shop the run ended at; maxFrames still bounds the run.
  std::function<bool()> holdFinish;
  // The game server run in this process; none when another was given.
  LocalGameServer* localServer() { return server_.get(); }

  // Told after the picture of an event has been written (or failed to be).
  std::function<void(ShotEvent, const std::filesystem::path&, bool written)> onEventShot;

 private:
  void StartEngine();
  bool PumpWindowEvents();
  void AfterFrame();
  void KeepServerAddress();
  bool ActionsPending();
  engine::Vector2 ToScreen(uint32_t windowId, int x, int y) const;

  GameOptions options_;
  EventPrinter printer_;
  std::string serverUrl_;
  std::unique_ptr<LocalGameServer> server_;
  std::unique_ptr<LocalStore> store_;
  std::shared_ptr<engine::net::CurlHttpClient> http_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::SdlRenderer> renderer_;
  std::unique_ptr<InputFeed> input_;
  std::unique_ptr<AutoPlayer> autoPlayer_;
  std::unique_ptr<HeadlessServices> headlessServices_;
  int64_t frame_ = 0;
  bool finishing_ = false;
  int drainFrames_ = 0;
  bool closed_ = false;
  std::vector<bool> eventShotsTaken_;
  std::vector<size_t> pendingEventShots_;
};

}  // namespace Lanternfall::App
