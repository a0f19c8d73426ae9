// The feature clients of the game's remote service against the local game
// server in-process, over the engine's HTTP client: a mail is pulled, claimed
// automatically and granted on both sides; a mail whose item no handler knows
// is left alone and the player goes on playing; the referral code is fetched
// once and kept; the shop arrives and is kept while the server has nothing newer.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "FacadeTestSupport.h"
#include "clientsdk/transport/EngineRemoteActionHttp.h"
#include "clientsdk/transport/HttpClient.h"
#include "clientsdk/clients/KestrixShopActionClientExtension.h"
#include "clientsdk/clients/PlayerMessageActionClientExtension.h"
#include "clientsdk/clients/ReferralCodeActionClientExtension.h"
#include "engine/core/GameObject.h"
#include "engine/net/CurlHttpClient.h"
#include "engine/time/Time.h"
#include "foundation/base/DeploymentSettings.h"
#include "foundation/shop/KestrixShopData.h"
#include "foundation/messages/PlayerMessageCategory.h"
#include "foundation/messages/PlayerMessageTypes.h"
#include "game/data/PlayerSave.h"
#include "game/data/PlayerSaveProxy.h"
#include "game/data/PlayerSaveProxyExtension.h"
#include "game/facade/DeviceIdHelper.h"
#include "game/message/CommonMessageHandler.h"
#include "game/replayactionhandlers/ItemIdConst.h"
#include "game/replayactions/energy/RefillDailyEnergy.h"
#include "game/save/GameConfigLoader.h"
#include "server/GameServer.h"
#include "server/ServerRecords.h"

namespace facade_test {
namespace {

using namespace Kestrix::ClientSDK;
using Kestrix::BaseGame::PlayerMessageCategory;
using Kestrix::BaseGame::PlayerMessageItemDTO;
using Kestrix::BaseGame::PlayerMessageTypes;
using LnF::ReplayActionHandlers::ItemIdConst;

// The engine's transport, with every posted body kept.
class RecordingHttp : public IRemoteActionHttp {
 public:
  void Get(const std::string& url, const RemoteServiceNetOptions& options, RemoteActionHttpCallback callback) override {
    inner->Get(url, options, std::move(callback));
  }
  void Post(const std::string& url, const std::string& body, const RemoteServiceNetOptions& options,
            RemoteActionHttpCallback callback) override {
    bodies.push_back(body);
    inner->Post(url, body, options, std::move(callback));
  }
  size_t Count(const std::string& action) const {
    size_t n = 0;
    for (const auto& body : bodies) {
      auto names = ActionNames(body);
      n += std::count(names.begin(), names.end(), action);
    }
    return n;
  }
  // Made after the scene's HttpClient, which it looks up when it is made.
  std::shared_ptr<EngineRemoteActionHttp> inner;
  std::vector<std::string> bodies;
};

class GameSession {
 public:
  static constexpr double kFrameSeconds = 0.5;

  GameSession() {
    shipped::Prepare();
    previousPersistent = engine::DataFolders::Persistent();
    previousReadOnly = engine::DataFolders::ReadOnlyData();
    engine::DataFolders::SetPersistent(client.path());
    engine::DataFolders::SetReadOnlyData(shipped::ContentDir());
    engine::PlayerPrefs::Reload();
    // Half-second frames: every frame is a worker tick, and minutes of play stay quick.
    runtime = std::make_unique<engine::Engine>(std::make_unique<engine::VirtualClock>(kFrameSeconds));
    serverNow = engine::Time::UnixSeconds();

    LnF::Server::ServerOptions options;
    options.dataDir = serverData.path();
    options.settings = Kestrix::BaseGame::DeploymentSettings::Current();
    options.configDocument = shipped::ContentDir() / "GameConfig" / "config_all.json";
    options.clock = [this] { return serverNow.load(); };
    server = std::make_unique<LnF::Server::GameServer>(std::move(options));
    server->Start();

    runtime->onInput.Add([this] { curl->Poll(); });
    engine::GameObject::Create("HttpClient")->AddComponent<HttpClient>(curl);
    http->inner = std::make_shared<EngineRemoteActionHttp>();
    Lanternfall::Data::FacadeServices::Reset();

    messageHandler = Vantorel::Events::EventCenter::EventHandler<RemoteManager::RemoteServiceEvent>(
        [this](const void*, RemoteManager::RemoteServiceEvent& event) { messages.push_back(event.message); });
    Vantorel::Events::EventCenter::Instance().Register(*messageHandler);
    // The start-up sequence's automatic claims.
    Lanternfall::CommonMessageHandler::Start();

    remote = RemoteManager::Instance();
    remote->CreateRemoteService(server->RootUrl(), http);
  }

  ~GameSession() {
    Vantorel::Events::EventCenter::Instance().Unregister(*messageHandler);
    Lanternfall::Data::FacadeServices::Reset();
    runtime.reset();
    // Closes the kept-alive connections first, so the server need not wait them out.
    curl.reset();
    server->Stop();
    engine::PlayerPrefs::Reload();
    engine::DataFolders::SetPersistent(previousPersistent);
    engine::DataFolders::SetReadOnlyData(previousReadOnly);
  }

  void Frame() {
    serverNow = engine::Time::UnixSeconds();
    runtime->Tick();
    // Only a frame with a request in flight waits for the loopback server.
    if (curl->PendingCount() > 0) curl->Wait(2);
  }
  template <class Done>
  bool FramesUntil(Done done, int limit = 2000) {
    for (int i = 0; i < limit && !done(); ++i) Frame();
    return done();
  }
  void Seconds(int seconds) {
    for (int i = 0; i < seconds / kFrameSeconds; ++i) Frame();
  }

  void Login() {
    Kestrix::BaseGame::PlayerDataFactory::SetInstance(std::make_shared<LnF::Game::Data::LNFPlayerDataFactory>());
    remote->GameConfigLoader()->LoadFromLocalSave(false, &LnF::Game::GameConfigLoader::ReadShippedDocument);
    int code = 0;
    bool answered = false;
    remote->Reset();
    remote->RemoteService()->Login(
        Lanternfall::DeviceIdHelper::GetDevicePlatform(), Lanternfall::DeviceIdHelper::GetDeviceId(), "",
        "Asia/Shanghai", "1.0.0 (1)", "", remote->GameConfigLoader()->GetGameConfigCollection()->GetSignatures(), 0,
        std::nullopt, "", "", "English", "PC", "Linux", "GooglePlay", "Linux", "", -1,
        [&](auto, auto, int errorCode, const std::string&) {
          code = errorCode;
          answered = true;
        },
        nullptr, 120);
    ASSERT_TRUE(FramesUntil([&] { return answered; })) << "no login answer";
    ASSERT_EQ(code, 0);
    // The first message pull leaves within a second of connecting.
    const size_t pulls = http->Count("PullMessagesAction");
    ASSERT_TRUE(FramesUntil([&] { return http->Count("PullMessagesAction") > pulls && Idle(); }))
        << "no message pull after the login";
  }

  bool Idle() {
    auto* worker = remote->ActionWorker();
    for (auto channel : {Kestrix::BaseGame::ActionChannel::PlayerAsyncReplay, Kestrix::BaseGame::ActionChannel::Player}) {
      auto& queue = worker->GetSendActionQueue(channel);
      if (!queue.NetActions.empty() || queue.WaitSendActionFlag) return false;
    }
    return curl->PendingCount() == 0;
  }

  const std::string& ProfileId() { return *remote->DataContext()->ProfileId; }
  std::shared_ptr<LnF::Server::ServerProfileRecord> ServerProfile() { return server->Service().Profile(ProfileId()); }
  int64_t ClientEnergy() {
    return LnF::Game::Data::PlayerSaveProxyExtension::GetPlayerSave(*remote->DataContext()->GameWorld->Player())
        ->currentEnergy();
  }
  int64_t ServerEnergy() {
    auto profile = ServerProfile();
    const auto* record = profile->gameData->gameDataList->Find(LnF::Game::Data::PlayerSaveProxy::DefaultProxyTypeKey);
    auto save = record ? std::dynamic_pointer_cast<LnF::Game::Data::PlayerSave>(*record) : nullptr;
    return save ? save->currentEnergy : -1;
  }
  bool ServerClaimed(const Nullable<std::string>& id) {
    auto profile = ServerProfile();
    const auto& claimed = *profile->claimedMessageIds;
    return std::find(claimed.begin(), claimed.end(), id) != claimed.end();
  }
  std::shared_ptr<PlayerMessageActionClient> Messages() {
    return PlayerMessageActionClientExtension::GetPlayerMessageClient(*remote->RemoteService());
  }
  std::shared_ptr<Kestrix::BaseGame::PlayerMessage> Mail(std::vector<std::pair<int32_t, int32_t>> items) {
    std::vector<PlayerMessageItemDTO> list;
    for (auto [id, amount] : items) {
      PlayerMessageItemDTO item;
      item.ItemId = id;
      item.Amount = amount;
      list.push_back(item);
    }
    return server->Service().SendPlayerMessage(ProfileId(), PlayerMessageCategory::AttachableMessage,
                                               PlayerMessageTypes::RedeemMail, list);
  }
  size_t Seen(const std::string& message) const { return std::count(messages.begin(), messages.end(), message); }

  engine::test::TempDir client;
  engine::test::TempDir serverData;
  std::atomic<int64_t> serverNow{0};
  std::unique_ptr<engine::Engine> runtime;
  std::unique_ptr<LnF::Server::GameServer> server;
  std::shared_ptr<engine::net::CurlHttpClient> curl = std::make_shared<engine::net::CurlHttpClient>();
  std::shared_ptr<RecordingHttp> http = std::make_shared<RecordingHttp>();
  RemoteManager* remote = nullptr;
  std::vector<std::string> messages;

 private:
  std::filesystem::path previousPersistent;
  std::filesystem::path previousReadOnly;
  std::optional<Vantorel::Events::EventCenter::EventHandler<RemoteManager::RemoteServiceEvent>> messageHandler;
};

TEST(FeatureClientsEndToEndTest, AMailIsClaimedOnBothSidesAndAPoisonedOneIsLeftAlone) {
  engine::test::LogCapture log;
  GameSession s;
  s.Login();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  const int64_t before = s.ClientEnergy();
  ASSERT_EQ(s.ServerEnergy(), before);

  auto poisoned = s.Mail({{ItemIdConst::ReferGacha, 1}});
  auto mail = s.Mail({{ItemIdConst::EnergyFree, 7}});
  // The server flags the new messages on its next answer, at the latest the heartbeat's.
  ASSERT_TRUE(s.FramesUntil([&] { return s.http->Count("ProcessMessageAction") == 1 && s.Idle(); }, 200));
  s.Seconds(3);

  EXPECT_EQ(s.ClientEnergy(), before + 7) << "granted at once by the claim's pre-handler";
  EXPECT_EQ(s.ServerEnergy(), before + 7) << "and by the server's replay";
  EXPECT_TRUE(s.ServerClaimed(mail->msgId));
  EXPECT_TRUE(s.Messages()->IsProcessed(*mail->msgId));

  EXPECT_FALSE(s.ServerClaimed(poisoned->msgId));
  EXPECT_TRUE(s.Messages()->IsPending(*poisoned->msgId)) << "left unclaimed for this run";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "PlayerMessage " + *poisoned->msgId + " left unclaimed"));
  EXPECT_EQ(s.Seen("PreHandleError"), 0u);
  EXPECT_EQ(s.Seen("ClientDisconnected"), 0u);
  EXPECT_EQ(s.remote->ActionWorker()->Mode(), RemoteServiceActionWorker::WorkMode::Running);

  // The player keeps playing.
  auto refill = s.remote->RunReplayAction(std::make_shared<LnF::ReplayActions::RefillDailyEnergy>(), true);
  ASSERT_TRUE(s.FramesUntil([&] { return refill->Finished(); }));
  EXPECT_FALSE(refill->Value().HasError()) << refill->Value().ErrorCode();
  EXPECT_EQ(s.ServerEnergy(), s.ClientEnergy());

  // The next login of this run does not pull the poisoned mail again.
  s.Login();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  s.Seconds(3);
  EXPECT_EQ(s.http->Count("ProcessMessageAction"), 1u);
  EXPECT_EQ(s.Seen("PreHandleError"), 0u);
  EXPECT_EQ(s.ServerEnergy(), s.ClientEnergy());
}

TEST(FeatureClientsEndToEndTest, TheReferralCodeIsFetchedOnceAndKept) {
  GameSession s;
  s.Login();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  auto referral = ReferralCodeActionClientExtension::GetReferralCodeClient(*s.remote->RemoteService());
  ASSERT_NE(referral, nullptr);
  EXPECT_EQ(referral->ReferralCode(), "") << "nothing is fetched before the screen asks";
  EXPECT_EQ(s.http->Count("GetReferralCodeAction"), 0u);

  Nullable<std::string> inCallback;
  referral->GetReferralCode([&](const NetActionCallbackContext& context) {
    EXPECT_TRUE(context.Success());
    inCallback = referral->ReferralCode();
  });
  ASSERT_TRUE(s.FramesUntil([&] { return inCallback.has_value(); }));
  ASSERT_TRUE(s.ServerProfile()->referralCode.has_value());
  EXPECT_EQ(inCallback, s.ServerProfile()->referralCode);
  EXPECT_FALSE(inCallback->empty());

  s.Seconds(400);
  EXPECT_EQ(s.http->Count("GetReferralCodeAction"), 1u) << "the client never fetches it on its own";
  EXPECT_EQ(referral->ReferralCode(), inCallback);
}

TEST(FeatureClientsEndToEndTest, TheShopArrivesAndIsKeptWhileNothingNewerComes) {
  GameSession s;
  s.Login();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  auto shop = KestrixShopActionClientExtension::GetKestrixShopActionClient(*s.remote->RemoteService());
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->Shop(), nullptr) << "the local server had no shop: an answer of revision 0 stores nothing";
  EXPECT_EQ(s.Seen("NewShopConfig"), 0u);

  s.server->Service().SetShop(3, std::make_shared<Kestrix::BaseGame::KestrixShopData>());
  s.Login();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  ASSERT_NE(shop->Shop(), nullptr);
  EXPECT_EQ(shop->ShopRev(), 3);
  EXPECT_EQ(s.Seen("NewShopConfig"), 1u);
  auto held = shop->Shop();

  const size_t refreshes = s.http->Count("KestrixShopRefreshAction");
  s.Seconds(902);
  EXPECT_EQ(s.http->Count("KestrixShopRefreshAction"), refreshes + 1) << "every 900 seconds";
  EXPECT_EQ(shop->Shop(), held) << "the server holds the same revision: the shop is kept";
  EXPECT_EQ(s.Seen("NewShopConfig"), 1u);
}

}  // namespace
}  // namespace facade_test
