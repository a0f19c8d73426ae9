/*
 * Carries a run from its folders to its exit code. Prepare comes first: it sets up the data
 * folders and settles serverUrl_, either from the options or from a local server it starts. Run
 * then builds the engine, lets the boot function put up the first scene and ticks until something
 * quits. Headless, time is virtual and AutoPlayer and HeadlessServices stand in for the player;
 * otherwise SDL events feed the input and frames are paced in real time. After a tick AfterFrame
 * saves the pictures that are due and, in a headless run, decides when to finish.
 */
#include "app/host/GameHost.h"

#include <SDL.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "app/host/DataFolderSetup.h"
#include "clientsdk/startup/RedirectClient.h"
#include "clientsdk/transport/HttpClient.h"
#include "clientsdk/worker/RemoteServiceActionWorker.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/device/Log.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/net/CurlHttpClient.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/TextureLoader.h"
#include "engine/time/RealClock.h"
#include "engine/time/VirtualClock.h"
#include "engine/worker/WorkerPool.h"
#include "foundation/base/DeploymentSettings.h"
#include "foundation/records/SerializableDataLibrary.h"
#include "game/facade/RemoteManager.h"
#include "game/shell/GameGlobalConfigManager.h"

namespace Lanternfall::App {

// The size is taken from options_ because the parameter has been moved from; options_ must
// therefore be initialised before eventShotsTaken_.
GameHost::GameHost(GameOptions options, std::ostream& events)
    : options_(std::move(options)), printer_(events), eventShotsTaken_(options_.eventShots.size(), false) {}

GameHost::~GameHost() {
  // The services and the player take their callbacks off the engine as they go, so both must be
  // destroyed before it.
  headlessServices_.reset();
  autoPlayer_.reset();
  input_.reset();
  // Run normally has quit the engine already; this covers a host destroyed before that.
  if (engine_ && !engine_->isQuitting()) engine_->Quit();
  engine_.reset();
  http_.reset();
  store_.reset();
  // The source captures this host and reads renderer_, so it is cleared before the renderer goes.
  engine::ScreenCapture::SetSource(nullptr);
  renderer_.reset();
  if (server_) server_->Stop();
}

void GameHost::Prepare() {
  if (!std::filesystem::is_directory(options_.contentDir)) {
    throw std::runtime_error("no content folder " + options_.contentDir.string() + " (build the lnf-game target, which makes it)");
  }
  DataFolderSetup::Install(options_.dataDir, options_.contentDir);
  Kestrix::BaseGame::SerializableDataLibrary::CreateInsance();
  Kestrix::BaseGame::DeploymentSettings::LoadCurrent(settingsFile());
  // With an address given, server_ and store_ stay null, which is why server_ is tested before
  // each Stop.
  if (options_.serverUrl.empty()) {
    server_ = std::make_unique<LocalGameServer>(DataFolderSetup::Server(options_.dataDir), settingsFile(),
                                                configDocument());
    serverUrl_ = server_->RootUrl();
    // The outside store and receipt service cannot be had here: local play sells through stand-ins.
    if (std::filesystem::exists(storeCatalogue())) store_ = std::make_unique<LocalStore>(storeCatalogue());
  } else {
    serverUrl_ = options_.serverUrl;
  }
}

void GameHost::StartEngine() {
  if (options_.headless) {
    // Sixty ticks make one second of game time, however long they take to run.
    engine_ = std::make_unique<engine::Engine>(std::make_unique<engine::VirtualClock>(1.0 / 60.0));
    // Pictures are drawn only when asked for; the screen has its size anyway.
    if (!options_.frameShots.empty() || !options_.eventShots.empty()) {
      renderer_ = engine::SdlRenderer::CreateHeadless(kWidth, kHeight);
      if (!renderer_) throw std::runtime_error("cannot make the picture renderer");
    }
    engine::Screen::SetResolution(kWidth, kHeight);
  } else {
    renderer_ = engine::SdlRenderer::CreateWindow("Lanternfall", kWidth, kHeight);
    if (!renderer_) throw std::runtime_error("cannot open a window (is a display there?); try --headless");
    engine_ = std::make_unique<engine::Engine>(std::make_unique<engine::RealClock>());
    engine_->audio().OpenDevice();
  }
  // Screenshots read the last frame drawn.
  if (renderer_) engine::ScreenCapture::SetSource([this] { return renderer_ ? renderer_->ReadPixels() : nullptr; });
  engine::Input::Reset();
  // The game's HTTP transport, polled once per frame by the loop's owner, and
  // the clients over it that the start-up needs: the requests' client and the
  // server-address query.
  http_ = std::make_shared<engine::net::CurlHttpClient>();
  engine_->onInput.Add([this] { http_->Poll(); });
  engine::GameObject* http = engine::GameObject::Create("HttpClient");
  http->AddComponent<Kestrix::ClientSDK::HttpClient>(http_);
  engine::Object::DontDestroyOnLoad(http);
  engine::GameObject* redirect = engine::GameObject::Create("RedirectClient");
  redirect->AddComponent<Kestrix::ClientSDK::RedirectClient>(http_);
  engine::Object::DontDestroyOnLoad(redirect);
  // Made before the AutoPlayer, which keeps a reference to it for its taps.
  input_ = std::make_unique<InputFeed>(*engine_);
  // Before the input phase of every frame, so nothing reads the content's address.
  engine_->onInput.Add([this] { KeepServerAddress(); });
  if (options_.headless) {
    autoPlayer_ = std::make_unique<AutoPlayer>(*engine_, *input_, printer_, AutoPlayer::Options{options_.choices});
    headlessServices_ = std::make_unique<HeadlessServices>(*engine_, printer_, options_.name);
    // The hook fires in the middle of a tick, so it only queues the picture; AfterFrame takes it
    // once the tick is over.
    printer_.onShotEvent = [this](ShotEvent event) {
      for (size_t i = 0; i < options_.eventShots.size(); ++i) {
        if (options_.eventShots[i].event == event && !eventShotsTaken_[i]) pendingEventShots_.push_back(i);
      }
    };
  }
}

void GameHost::KeepServerAddress() {
  // The launcher's game server wins over the address the content ships.
  const auto& config = Lanternfall::GameGlobalConfigManager::Instance().CurrentConfig();
  // The configuration can be absent, and its address can be unset or changed, so this is looked at
  // anew each frame and written only when it differs.
  if (config && (!config->hostUrl || *config->hostUrl != serverUrl_)) config->hostUrl = serverUrl_;
}

engine::Vector2 GameHost::ToScreen(uint32_t windowId, int x, int y) const {
  // Window points to renderer pixels (they differ on a scaled display), y up.
  float sx = 1, sy = 1;
  // A window that is not found leaves both sizes at 0 and the factors at 1. In a 640x360 window
  // over a 1280x720 screen the factors are 2, so the point (100, 50) becomes (200, 620).
  int ww = 0, wh = 0;
  SDL_Window* window = SDL_GetWindowFromID(windowId);
  if (window) SDL_GetWindowSize(window, &ww, &wh);
  const int w = engine::Screen::width(), h = engine::Screen::height();
  if (ww > 0 && wh > 0) {
    sx = static_cast<float>(w) / static_cast<float>(ww);
    sy = static_cast<float>(h) / static_cast<float>(wh);
  }
  return {static_cast<float>(x) * sx, static_cast<float>(h) - static_cast<float>(y) * sy};
}

// False means the window was closed; Run then leaves its loop without another tick.
bool GameHost::PumpWindowEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        return false;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) return false;
        break;
      case SDL_MOUSEMOTION:
        input_->MouseMove(ToScreen(e.motion.windowID, e.motion.x, e.motion.y));
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) input_->MouseDown(ToScreen(e.button.windowID, e.button.x, e.button.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) input_->MouseUp(ToScreen(e.button.windowID, e.button.x, e.button.y));
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // A key held down gives a single KeyDown, since the system's repeats are dropped.
        if (e.key.repeat) break;
        engine::KeyCode key = engine::KeyCode::None;
        switch (e.key.keysym.sym) {
          case SDLK_ESCAPE: key = engine::KeyCode::Escape; break;
          case SDLK_AC_BACK: key = engine::KeyCode::Escape; break;
          case SDLK_BACKSPACE: key = engine::KeyCode::Backspace; break;
          case SDLK_DELETE: key = engine::KeyCode::Delete; break;
          case SDLK_RETURN: case SDLK_KP_ENTER: key = engine::KeyCode::Return; break;
          case SDLK_TAB: key = engine::KeyCode::Tab; break;
          case SDLK_LEFT: key = engine::KeyCode::LeftArrow; break;
          case SDLK_RIGHT: key = engine::KeyCode::RightArrow; break;
          case SDLK_HOME: key = engine::KeyCode::Home; break;
          case SDLK_END: key = engine::KeyCode::End; break;
          default: break;
        }
        // Keys outside the table end here; typed characters come in separately as SDL_TEXTINPUT.
        if (key == engine::KeyCode::None) break;
        if (e.type == SDL_KEYDOWN) input_->KeyDown(key); else input_->KeyUp(key);
        break;
      }
      case SDL_TEXTINPUT:
        input_->Text(e.text.text);
        break;
      default:
        break;
    }
  }
  return true;
}

bool GameHost::SaveFrame(const std::filesystem::path& path) {
  // A headless run without any shots asked for has no renderer.
  if (!renderer_) return false;
  if (path.has_parent_path()) {
    // The error is not looked at: if the folder is missing, SavePng fails and that is logged.
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
  }
  // The frame as it stands now, opaque as a screen is: where nothing is
  // drawn the picture is black, not see-through.
  renderer_->Render();
  auto frame = renderer_->ReadPixels();
  for (engine::Color32& pixel : frame->pixels()) pixel.a = 255;
  if (!engine::TextureLoader::SavePng(*frame, path.string())) {
    engine::Log::Error("cannot write the picture " + path.string());
    return false;
  }
  return true;
}

// Tells whether player actions still wait to go to the server, which puts off the quit. Without a
// manager or a worker nothing can be waiting.
bool GameHost::ActionsPending() {
  auto* remote = engine::Object::FindObjectOfType<Lanternfall::RemoteManager>();
  auto* worker = remote ? remote->ActionWorker() : nullptr;
  if (!worker) return false;
  for (auto channel : {Kestrix::BaseGame::ActionChannel::OrderPlayer, Kestrix::BaseGame::ActionChannel::Player}) {
    auto& queue = worker->GetSendActionQueue(channel);
    // Queue and flag are read under one lock, so the two belong to the same moment.
    std::lock_guard<std::mutex> lock(queue.Lock);
    if (!queue.NetActions.empty() || queue.WaitSendActionFlag) return true;
  }
  return false;
}

void GameHost::FinishRun() { finishing_ = true; }

void GameHost::AfterFrame() {
  // Run counts the frame before it calls this, so a shot for frame 1 shows the state after the
  // first tick.
  for (const FrameShot& shot : options_.frameShots) {
    if (shot.frame == frame_) SaveFrame(shot.path);
  }
  for (size_t i : pendingEventShots_) {
    // Two lines in one tick queue the same shot twice, as it is marked as taken only here.
    if (eventShotsTaken_[i]) continue;
    // Marked before the attempt, so a picture that cannot be written is not tried again;
    // onEventShot is told the outcome.
    eventShotsTaken_[i] = true;
    const bool written = SaveFrame(options_.eventShots[i].path);
    if (onEventShot) onEventShot(options_.eventShots[i].event, options_.eventShots[i].path, written);
  }
  pendingEventShots_.clear();
  // From here on only headless runs are ended; a window stays open until it is closed or the game
  // quits.
  if (!options_.headless) return;
  if (printer_.outOfEnergy()) finishing_ = true;
  if (options_.episodes && printer_.endedEpisodes() >= *options_.episodes) finishing_ = true;
  // The title an episode's end leads back to ends the run too: the season is
  // over (or the game went home), and there is nothing more to play.
  if (printer_.backAtTitle()) finishing_ = true;
  // While the hook holds the finish it is asked again each frame, and the drain count does not
  // move.
  if (finishing_ && holdFinish && holdFinish()) return;
  // Quits at once when no actions are pending. The count grows only in frames that still have
  // some, and past kDrainFrames the run ends regardless.
  if (finishing_ && (!ActionsPending() || ++drainFrames_ > kDrainFrames)) engine_->Quit();
}

// Returns 0 for a normal end, 1 when the boot function declines and 3 when a headless run reaches
// its frame limit.
int GameHost::Run(const std::function<bool(GameHost&)>& boot) {
  StartEngine();
  if (boot && !boot(*this)) {
    headlessServices_.reset();
    autoPlayer_.reset();
    engine_->Quit();
    if (server_) server_->Stop();
    return 1;
  }
  if (options_.headless) {
    while (!engine_->isQuitting() && frame_ < options_.maxFrames) {
      engine_->Tick();
      ++frame_;
      AfterFrame();
      // The virtual clock would race ahead of work that runs on the real one:
      // a background decode ends before the next frame, as on a fast device.
      engine::WorkerPool::Shared().WaitIdle();
      // Requests are answered in real time too, so each frame gives open ones a bounded wait
      // instead of letting virtual time run far ahead of the replies.
      if (http_->PendingCount() > 0) http_->Wait(kHttpWaitMilliseconds);
    }
  } else {
    using Clock = std::chrono::steady_clock;
    const auto frameTime = std::chrono::microseconds(16667);
    auto next = Clock::now();
    while (!engine_->isQuitting()) {
      if (!PumpWindowEvents()) break;
      engine_->Tick();
      ++frame_;
      if (engine_->isQuitting()) break;
      renderer_->Render();
      AfterFrame();
      renderer_->Present();
      next += frameTime;
      const auto now = Clock::now();
      // Deadlines advance by fixed steps, so small delays even out: a 10 ms frame sleeps about 6.7
      // ms. After a 20 ms frame the schedule restarts from now, so no burst of short frames
      // follows to catch up.
      if (next > now) std::this_thread::sleep_for(next - now); else next = now;
    }
  }
  // Must be read before the Quit below, after which isQuitting no longer tells a finished run from
  // one cut off by the limit. Closing the window counts as a normal end.
  const bool cleanEnd = engine_->isQuitting() || !options_.headless;
  // Through the engine's Quit: the quit hooks run and the preferences are saved.
  headlessServices_.reset();
  autoPlayer_.reset();
  if (!engine_->isQuitting()) engine_->Quit();
  // Written at the frame limit as well, so the exit code is what tells the two endings apart.
  if (options_.headless) printer_.Quit();
  // Stopped after the engine has quit, so the local server is still up while the quit hooks run.
  if (server_) server_->Stop();
  if (!cleanEnd) {
    engine::Log::Error("the run stopped at the frame limit " + std::to_string(options_.maxFrames));
    return 3;
  }
  return 0;
}

}  // namespace Lanternfall::App
