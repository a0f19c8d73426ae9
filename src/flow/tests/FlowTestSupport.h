#pragma once
// The running game of the flow tests: the sample content as the app's data
// folder holds it, the local game server in-process, the HTTP client polled
// each frame, and an engine on a virtual clock of 1/30 s frames.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "audio/playlist/AudioPlayListCollection.h"
#include "clientsdk/transport/HttpClient.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/device/Log.h"
#include "engine/io/DataFolders.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/net/CurlHttpClient.h"
#include "engine/tests/LoopbackAnswerWait.h"
#include "engine/tests/TestSupport.h"
#include "engine/time/VirtualClock.h"
#include "foundation/base/DeploymentSettings.h"
#include "foundation/records/SerializableDataLibrary.h"
#include "game/facade/DataCenter.h"
#include "game/facade/FacadeServices.h"
#include "game/shell/GameGlobalConfigManager.h"
#include "game/shell/Player.h"
#include "localization/manager/LocalizationManager.h"
#include "resources/game/AssetBundleManager.h"
#include "resources/game/GameReourceExtensions.h"
#include "server/GameServer.h"
#include "story/services/StoryServices.h"
#include "flow/tests/FreshProcessState.h"

namespace flow_test {

inline const std::filesystem::path kSource = LNF_SOURCE_DIR;
inline constexpr double kFrameSeconds = 1.0 / 30;

class LiveGameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Kestrix::BaseGame::SerializableDataLibrary::CreateInsance();
    Kestrix::BaseGame::DeploymentSettings::LoadCurrent(kSource / "content" / "settings" / "deployment.json");
    ResetStatics();
    engine::DataFolders::SetPersistent(client.path());
    // The built content beside the settings sources, as the app's data folder holds them.
    namespace fs = std::filesystem;
    fs::copy(fs::path(LNF_DATA_DIR) / "Android", readOnly.path() / "Android", fs::copy_options::recursive);
    fs::create_directories(readOnly.path() / "content");
    for (const char* folder : {"settings", "localization"})
      fs::copy(kSource / "content" / folder, readOnly.path() / "content" / folder, fs::copy_options::recursive);
    engine::DataFolders::SetReadOnlyData(readOnly.path());
    // Each run extracts into a cache of its own: parallel runs share no folder.
    engine::DataFolders::SetTemporaryCache(cache.path());
    engine::Log::SetEnabled(getenv("FLOW_LOG") != nullptr);
    engine::PlayerPrefs::Reload();
    engine::PlayerPrefs::SetString("lang", "en");
    auto owned = std::make_unique<engine::VirtualClock>(kFrameSeconds);
    clock = owned.get();
    runtime = std::make_unique<engine::Engine>(std::move(owned));

    LnF::Server::ServerOptions options;
    options.dataDir = serverData.path();
    options.settings = Kestrix::BaseGame::DeploymentSettings::Current();
    options.configDocument = kSource / "content" / "GameConfig" / "config_all.json";
    server = std::make_unique<LnF::Server::GameServer>(std::move(options));
    server->Start();

    runtime->onInput.Add([this] { curl->Poll(); });
    engine::GameObject* httpObject = engine::GameObject::Create("HttpClient");
    httpObject->AddComponent<Kestrix::ClientSDK::HttpClient>(curl);
    engine::Object::DontDestroyOnLoad(httpObject);
  }

  void TearDown() override {
    runtime.reset();
    curl.reset();
    server->Stop();
    ResetStatics();
    engine::PlayerPrefs::Reload();
    engine::DataFolders::SetPersistent({});
    engine::DataFolders::SetTemporaryCache({});
    engine::DataFolders::SetReadOnlyData({});
    engine::Log::SetEnabled(true);
  }

  static void ResetStatics() { ResetProcessState(); }

  // Run after each frame.
  virtual void AfterFrame() {}

  void Frame() {
    runtime->Tick();
    if (curl->PendingCount() > 0)
      answers.AfterTick(*curl);
    else
      std::this_thread::sleep_for(std::chrono::microseconds(200));  // file and zip workers
    AfterFrame();
  }
  // With no limit given, a busy machine gets at least 30 s of real time for
  // the file workers and the loopback server; a limit given is strict.
  bool FramesUntil(const std::function<bool()>& done, int limit = 0) {
    const bool strict = limit > 0;
    if (!strict) limit = 3000;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (int i = 0; !done(); ++i) {
      if (i >= limit && (strict || std::chrono::steady_clock::now() > deadline)) break;
      Frame();
    }
    return done();
  }
  void Seconds(double seconds) {
    for (int i = 0; i < seconds * 30; ++i) Frame();
  }
  size_t Count(const std::string& part) {
    size_t n = 0;
    for (const auto& line : log.lines())
      if (line.message.find(part) != std::string::npos) ++n;
    return n;
  }

  engine::test::TempDir client;
  engine::test::TempDir serverData;
  engine::test::TempDir readOnly;
  engine::test::TempDir cache;
  engine::test::LogCapture log;
  engine::VirtualClock* clock = nullptr;
  std::unique_ptr<engine::Engine> runtime;
  std::unique_ptr<LnF::Server::GameServer> server;
  std::shared_ptr<engine::net::CurlHttpClient> curl = std::make_shared<engine::net::CurlHttpClient>();
  engine::test::LoopbackAnswerWait answers;
};

}  // namespace flow_test
