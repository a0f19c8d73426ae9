// The client's remote service against the in-process server, over the engine's
// HTTP client: it logs in, runs RefillDailyEnergy and story steps of the sample
// season through its action worker, and ends with the player data the server
// stored, also when a connection drops and a batch meets a 500 on the way.
#include <gtest/gtest.h>

#if LNF_SERVER_WITH_CLIENT && LNF_SERVER_WITH_GAME && __has_include("clientsdk/RemoteService.h") && \
    __has_include("clientsdk/EngineRemoteActionHttp.h") && __has_include("game/replayactions/RefillDailyEnergy.h")

#include <atomic>
#include <chrono>

#include "ServerTestSupport.h"
#include "clientsdk/transport/EngineRemoteActionHttp.h"
#include "clientsdk/transport/HttpClient.h"
#include "clientsdk/service/IRemoteServiceClock.h"
#include "clientsdk/service/IRemoteServiceGameConfigLoader.h"
#include "clientsdk/service/IRemoteServiceLiveEventConfigLoader.h"
#include "clientsdk/service/ISystemClockProvider.h"
#include "clientsdk/worker/NetActionCallbackContext.h"
#include "clientsdk/service/RemoteService.h"
#include "clientsdk/worker/RemoteServiceActionLibraryBuilder.h"
#include "clientsdk/worker/RemoteServiceActionWorker.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/net/CurlHttpClient.h"
#include "engine/time/VirtualClock.h"
#include "foundation/config/GameConfigCollection.h"
#include "foundation/liveevent/LiveEventCollection.h"
#include "foundation/world/PlayerData.h"
#include "foundation/records/SerializableDataLibrary.h"
#include "foundation/tracking/WakeClient.h"
#include "game/data/LNFPlayerDataFactory.h"
#include "game/data/PlayerProgression.h"
#include "game/data/PlayerProgressionProxy.h"
#include "game/data/PlayerProgressionProxyExtension.h"
#include "game/data/PlayerSaveProxy.h"
#include "game/data/PlayerSaveProxyExtension.h"
#include "game/data/ProgressionSnapshot.h"
#include "game/replayactions/energy/RefillDailyEnergy.h"
#include "game/replayactions/story/UpdatePlayerProgression.h"
#include "server/ConfigDocument.h"

using namespace Kestrix::BaseGame;
using namespace Kestrix::ClientSDK;
using namespace server_test;
using LnF::Server::Fault;
using LnF::Server::FaultKind;

namespace {

std::filesystem::path SampleSeason() {
  return std::filesystem::path(LNF_SOURCE_DIR) / "content" / "GameConfig" / "config_all.json";
}

// One time for both sides: the server's clock, the client's local clock and
// its worker's stopwatch all advance with the frames.
struct SharedTime {
  std::atomic<int64_t> milliseconds{0};
  const int64_t unixStart = std::chrono::duration_cast<std::chrono::seconds>(
                                std::chrono::system_clock::now().time_since_epoch()).count();
  int64_t UnixSeconds() const { return unixStart + milliseconds.load() / 1000; }
};

class LocalClock : public ISystemClockProvider {
 public:
  explicit LocalClock(SharedTime& time) : time(time) {}
  float GetSecondsPassed() override { return static_cast<float>(time.milliseconds.load()) / 1000.0f; }
  SharedTime& time;
};

class WorkerClock : public IRemoteServiceClock {
 public:
  explicit WorkerClock(SharedTime& time) : time(time) {}
  int64_t MonotonicMilliseconds() override { return time.milliseconds.load(); }
  int64_t UnixSeconds() override { return time.UnixSeconds(); }
  SharedTime& time;
};

// The client's configurations: the shipped document, then what the server sends.
class ShippedConfigLoader : public IRemoteServiceGameConfigLoader {
 public:
  void LoadFromGameServer(const Nullable<ConfigList>& list, const Nullable<std::string>&,
                          const Nullable<std::string>&) override {
    collection->LoadFromDTOList(list, true);
  }
  std::shared_ptr<GameConfigCollection> GetGameConfigCollection() override { return collection; }
  std::shared_ptr<GameConfigCollection> collection = LnF::Server::ConfigDocument::Load(SampleSeason()).configs;
};

class MemoryLiveEvents : public IRemoteServiceLiveEventConfigLoader {
 public:
  void UpdateLocalLiveEvent(std::shared_ptr<LiveEventCollection> c, int64_t v) override {
    collection = std::move(c);
    version = v;
  }
  std::shared_ptr<LiveEventCollection> GetLiveEventCollection() override { return collection; }
  int64_t GetVersion() override { return version; }
  std::shared_ptr<LiveEventCollection> collection = std::make_shared<LiveEventCollection>();
  int64_t version = 0;
};

class EndToEnd {
 public:
  EndToEnd()
      : server(SampleSeason(), std::make_shared<LnF::Game::Data::LNFPlayerDataFactory>(),
               [this] { return time.UnixSeconds(); }) {
    runtime.onInput.Add([this] { curl->Poll(); });
    engine::GameObject::Create("HttpClient")->AddComponent<HttpClient>(curl);
    service = std::make_unique<RemoteService>(
        server.server->RootUrl(), "LnF", Settings()->RequestSalt(), Settings()->DeviceIdKey(),
        std::make_shared<EngineRemoteActionHttp>(), configs, std::make_shared<MemoryLiveEvents>(),
        std::make_shared<WakeClient>(), std::make_shared<RemoteServiceActionLibraryBuilder>(), nullptr, nullptr,
        std::make_shared<LocalClock>(time), nullptr, std::make_shared<WorkerClock>(time));
    service->ActionWorker().SetReplayActionRetryParameter(5);
    service->SetSendMessageCommandDelegate([this](const std::string& message, const std::any&) {
      messages.push_back(message);
    });
  }

  // One frame of 100 ms, as the remote manager ticks the service.
  void Frame() {
    time.milliseconds += 100;
    runtime.Tick();
    service->Update(100);
    curl->Wait(2);
  }
  template <class Done>
  bool FramesUntil(Done done, int limit = 3000) {
    for (int i = 0; i < limit && !done(); ++i) Frame();
    return done();
  }

  // As the flow hub logs in at the title.
  void Login() {
    int code = -1;
    service->Reset();
    service->Login(DevicePlatform::GooglePlay, "e2e-device", "", "Asia/Shanghai", "1.0.0 (1)", "",
                   configs->collection->GetSignatures(), 0, std::nullopt, "", "", "English", "Linux", "Linux",
                   "GooglePlay", "Linux", "", -1,
                   [&code](std::shared_ptr<LoginResponseDTO>, std::shared_ptr<NetActionContext>, int errorCode,
                           const std::string&) { code = errorCode; },
                   nullptr, 120);
    ASSERT_TRUE(FramesUntil([&] { return code != -1; })) << "no login answer";
    ASSERT_EQ(code, 0);
    sent = answered = 0;
  }

  void Run(std::shared_ptr<BaseAction> action) {
    ++sent;
    service->ActionWorker().RunAction(std::move(action), [this](const NetActionCallbackContext& context) {
      ++answered;
      codes.push_back(context.ErrorCode());
    });
  }

  // The next story step the local progression calls for, with the first option at choices.
  void Step() {
    const auto& p = *LnF::Game::Data::PlayerProgressionProxyExtension::GetPlayerProgression(Player())->Writer();
    auto step = std::make_shared<LnF::ReplayActions::UpdatePlayerProgression>();
    step->SeasonNumber = p.currentSeason;
    step->EpisodeNumber = p.currentEpisode;
    step->commandIndex = p.runtime_command_idx;
    step->lastChoice = 0;
    step->snapshot = std::make_shared<LnF::Game::Data::ProgressionSnapshot>();
    step->snapshot->backgroundName = "bg_harbor_night";
    Run(step);
  }

  PlayerData& Player() { return *service->DataContext().PlayerData(); }
  std::string ClientData() { return Text(*Player().SaveToPlayerProfileDTO()); }
  std::string ServerData() {
    return Text(*server.server->Service().Profile(*service->DataContext().ProfileId)->gameData);
  }
  bool Running() { return service->ActionWorker().Mode() == RemoteServiceActionWorker::WorkMode::Running; }

  SharedTime time;
  ServerFixture server;
  std::shared_ptr<ShippedConfigLoader> configs = std::make_shared<ShippedConfigLoader>();
  engine::Engine runtime{std::make_unique<engine::VirtualClock>(0.1)};
  std::shared_ptr<engine::net::CurlHttpClient> curl = std::make_shared<engine::net::CurlHttpClient>();
  std::unique_ptr<RemoteService> service;
  std::vector<std::string> messages;
  std::vector<int32_t> codes;
  int sent = 0, answered = 0;
};

}  // namespace

TEST(ServerEndToEndTest, TheWorkersActionsReplayToTheSamePlayerData) {
  EndToEnd e;
  e.Login();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(e.ClientData(), e.ServerData());

  e.Run(std::make_shared<LnF::ReplayActions::RefillDailyEnergy>());
  for (int i = 0; i < 12; ++i) {
    e.Step();
    // A few frames between steps, so the worker gathers and sends batches on its own.
    for (int f = 0; f < 7; ++f) e.Frame();
  }
  ASSERT_TRUE(e.FramesUntil([&] { return e.answered == e.sent; }));
  EXPECT_EQ(e.codes, std::vector<int32_t>(e.sent, 0));
  EXPECT_TRUE(e.Running());
  EXPECT_EQ(e.ClientData(), e.ServerData());
  auto save = LnF::Game::Data::PlayerSaveProxyExtension::GetPlayerSave(e.Player());
  EXPECT_EQ(save->GetRecord("DailyRewardClaimTimes"), "1");
  auto stored = e.server.server->Service().Profile(*e.service->DataContext().ProfileId);
  EXPECT_EQ(stored->session->lastSequenceId, 13);
}

TEST(ServerEndToEndTest, ADroppedConnectionAndA500ConvergeToTheServersData) {
  EndToEnd e;
  e.Login();
  ASSERT_FALSE(HasFatalFailure());
  auto& faults = e.server.server->Faults();

  // The answer of the first batch is lost after the server applied it: the
  // worker resends, and the server answers the applied ones as duplicates.
  faults.Add({FaultKind::DropConnection, "/action", true});
  e.Run(std::make_shared<LnF::ReplayActions::RefillDailyEnergy>());
  for (int i = 0; i < 4; ++i) e.Step();
  ASSERT_TRUE(e.FramesUntil([&] { return e.answered == e.sent; }));
  EXPECT_EQ(faults.Pending(), 0u);
  // Applied once; the client takes a resend's duplicate answers as the success they were.
  EXPECT_EQ(e.server.server->Service().Profile(*e.service->DataContext().ProfileId)->session->lastSequenceId, 5);
  EXPECT_EQ(e.codes, std::vector<int32_t>(5, 0));
  EXPECT_TRUE(e.Running());
  EXPECT_EQ(e.ClientData(), e.ServerData());

  // A 500 before the server handles the batch is no code the worker retries:
  // it stops and the game logs in again, from the server's data.
  faults.Add({FaultKind::Status500, "/action", false});
  const std::string beforeFault = e.ServerData();
  for (int i = 0; i < 5; ++i) e.Step();
  ASSERT_TRUE(e.FramesUntil([&] { return !e.Running(); }));
  EXPECT_EQ(e.messages.back(), "ClientDisconnected");
  EXPECT_NE(e.ClientData(), e.ServerData());
  EXPECT_EQ(e.ServerData(), beforeFault);
  e.Login();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(e.ClientData(), e.ServerData());

  // The new session goes on where the server's data stands.
  e.codes.clear();
  for (int i = 0; i < 5; ++i) e.Step();
  ASSERT_TRUE(e.FramesUntil([&] { return e.answered == e.sent; }));
  EXPECT_EQ(e.codes, std::vector<int32_t>(5, 0));
  EXPECT_EQ(e.ClientData(), e.ServerData());
}

#endif
