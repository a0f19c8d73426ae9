/*
 * Runs a client and a game server in one process and lets a test step them together. The
 * GameSession constructor points the process-wide data folders at temporary ones, starts the
 * server, then hands the remote manager a RecordingHttp that keeps each posted body and passes it
 * on. A test calls Login first, then Frame, Seconds or FramesUntil; each frame copies engine time
 * into serverNow, ticks the engine and waits for outstanding answers. After that it compares the
 * two sides through accessors such as ClientEnergy and ServerEnergy, or inspects what was posted.
 * The destructor takes everything down in a fixed order.
 */
#pragma once
// The game's remote service against the local game server in-process, over
// the engine's HTTP client on a virtual clock of half-second frames: every
// posted body is kept, the start-up's automatic claims are registered, and
// refusals reach a recording error alert.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FacadeTestSupport.h"
#include "clientsdk/clients/PlayerMessageActionClientExtension.h"
#include "clientsdk/transport/EngineRemoteActionHttp.h"
#include "clientsdk/transport/HttpClient.h"
#include "engine/core/GameObject.h"
#include "engine/net/CurlHttpClient.h"
#include "engine/tests/LoopbackAnswerWait.h"
#include "engine/time/Time.h"
#include "foundation/base/DeploymentSettings.h"
#include "foundation/messages/PlayerMessageCategory.h"
#include "foundation/messages/PlayerMessageTypes.h"
#include "game/data/PlayerSave.h"
#include "game/data/PlayerSaveProxy.h"
#include "game/data/PlayerSaveProxyExtension.h"
#include "game/facade/DeviceIdHelper.h"
#include "game/message/CommonMessageHandler.h"
#include "game/save/GameConfigLoader.h"
#include "server/GameServer.h"
#include "server/ServerRecords.h"

namespace facade_test {

using Kestrix::ClientSDK::EngineRemoteActionHttp;
using Kestrix::ClientSDK::IRemoteActionHttp;
using Kestrix::ClientSDK::PlayerMessageActionClient;
using Kestrix::ClientSDK::PlayerMessageActionClientExtension;
using Kestrix::ClientSDK::RemoteActionHttpCallback;
using Kestrix::ClientSDK::RemoteServiceNetOptions;

// A record's JSON object in one line, the form the client's, the server's and
// the mirrored records are compared in.
inline std::string RecordTree(const Kestrix::BaseGame::SerializableDataBase* record) {
  Nullable<engine::json::JsonValue> tree;
  // Leaves tree without a value when nothing was written, and the caller then gets "none" instead
  // of an exception.
  Kestrix::BaseGame::SerializableDataLibrary::Instance()->SerializeToJsonObject(record, tree);
  return tree ? tree->ToString(false) : "none";
}

// The engine's transport, with every posted body kept.
class RecordingHttp : public IRemoteActionHttp {
 public:
  // Forwarded without a record, so Count and FirstSent see posts only.
  void Get(const std::string& url, const RemoteServiceNetOptions& options, RemoteActionHttpCallback callback) override {
    inner->Get(url, options, std::move(callback));
  }
  void Post(const std::string& url, const std::string& body, const RemoteServiceNetOptions& options,
            RemoteActionHttpCallback callback) override {
    // Kept before forwarding, so an action counts as soon as it is sent, even while its answer is
    // outstanding. A body posted twice is kept twice.
    bodies.push_back(body);
    inner->Post(url, body, options, std::move(callback));
  }
  // Counts actions, not requests: one body naming the action once and another naming it twice give
  // 3.
  size_t Count(const std::string& action) const {
    size_t n = 0;
    for (const auto& body : bodies) {
      auto names = ActionNames(body);
      n += std::count(names.begin(), names.end(), action);
    }
    return n;
  }
  // The first action of this class in the posted batches, as sent; none when none went.
  Nullable<engine::json::JsonValue> FirstSent(const std::string& action) const {
    for (const auto& body : bodies) {
      auto batch = engine::json::JsonValue::Parse(body);
      const auto* actions = batch.Find("actions");
      // A body without an actions array is passed over, so other posts do not end the search.
      if (!actions || !actions->IsArray()) continue;
      for (const auto& item : actions->Items()) {
        const auto* sent = item.Find("action");
        const auto* type = sent ? sent->Find("s_t") : nullptr;
        // Find points into batch, which dies with this loop pass, so the action is returned as a
        // copy.
        if (type && type->AsString() == action) return *sent;
      }
    }
    return std::nullopt;
  }
  // Made after the scene's HttpClient, which it looks up when it is made.
  std::shared_ptr<EngineRemoteActionHttp> inner;
  // In posting order and not cleared between logins; take a count beforehand and compare with it
  // to look at one phase.
  std::vector<std::string> bodies;
};

// Keep one session alive at a time: construction replaces process-wide state, and destruction
// deletes the DataCenter instance and resets the facade services that a second session would still
// be using.
class GameSession {
 public:
  // Writes the configuration document the server loads into its folder; none: the shipped one.
  using Document = std::function<std::filesystem::path(const std::filesystem::path& serverFolder)>;

  // Half-second frames by default: every frame is a worker tick, and minutes of play stay quick.
  explicit GameSession(const Document& document = nullptr, double frameSeconds = 0.5) : frameSeconds(frameSeconds) {
    shipped::Prepare();
    // Remembered before the two setters below, because the destructor needs the old folders to put
    // them back.
    previousPersistent = engine::DataFolders::Persistent();
    previousReadOnly = engine::DataFolders::ReadOnlyData();
    engine::DataFolders::SetPersistent(client.path());
    engine::DataFolders::SetReadOnlyData(shipped::ContentDir());
    engine::PlayerPrefs::Reload();
    auto owned = std::make_unique<engine::VirtualClock>(frameSeconds);
    // The engine takes ownership on the next line, so this plain pointer is valid only while
    // runtime lives.
    clock = owned.get();
    runtime = std::make_unique<engine::Engine>(std::move(owned));
    // Read once the engine with the virtual clock exists, so the server starts at the engine's
    // time instead of 0.
    serverNow = engine::Time::UnixSeconds();

    LnF::Server::ServerOptions options;
    options.dataDir = serverData.path();
    options.settings = Kestrix::BaseGame::DeploymentSettings::Current();
    options.configDocument =
        document ? document(serverData.path()) : shipped::ContentDir() / "GameConfig" / "config_all.json";
    // The server reads time only through this atomic, which Frame sets; it can therefore be asked
    // from a thread other than the test's.
    options.clock = [this] { return serverNow.load(); };
    server = std::make_unique<LnF::Server::GameServer>(std::move(options));
    server->Start();

    // Polling hangs on the engine's input step, so transfers progress only while frames are
    // ticked.
    runtime->onInput.Add([this] { curl->Poll(); });
    engine::GameObject::Create("HttpClient")->AddComponent<Kestrix::ClientSDK::HttpClient>(curl);
    http->inner = std::make_shared<EngineRemoteActionHttp>();
    Lanternfall::Data::FacadeServices::Reset();
    Lanternfall::Data::FacadeServices::Current().errorAlert = alert;

    // Registered before the remote service is created, so messages raised during creation are kept
    // too. The handler is a member because the destructor must unregister this same object.
    messageHandler = Vantorel::Events::EventCenter::EventHandler<RemoteManager::RemoteServiceEvent>(
        [this](const void*, RemoteManager::RemoteServiceEvent& event) { messages.push_back(event.message); });
    Vantorel::Events::EventCenter::Instance().Register(*messageHandler);
    // The start-up sequence's automatic claims.
    Lanternfall::CommonMessageHandler::Start();

    remote = RemoteManager::Instance();
    // Comes last: it needs the started server's address and an http whose inner transport is
    // already set.
    remote->CreateRemoteService(server->RootUrl(), http);
  }

  // The handler goes first because it writes to messages, and the engine goes before curl because
  // its input step calls curl->Poll.
  ~GameSession() {
    Vantorel::Events::EventCenter::Instance().Unregister(*messageHandler);
    DataCenter::DeleteInstance();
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
    // Set before the tick, so a request sent in this frame meets the server at the time the frame
    // began.
    serverNow = engine::Time::UnixSeconds();
    runtime->Tick();
    // Only a frame with a request in flight waits for the loopback server.
    answers.AfterTick(*curl);
  }
  // The condition is tested before each frame, so one that already holds costs no frame, and once
  // more at the end, so it must bear repeated calls. The default limit of 4000 frames at 0.5
  // seconds is 2000 virtual seconds.
  template <class Done>
  bool FramesUntil(Done done, int limit = 4000) {
    for (int i = 0; i < limit && !done(); ++i) Frame();
    return done();
  }
  void Seconds(int seconds) {
    // The division is in floating point and rounds up to whole frames: 3 seconds at 0.5 are 6
    // frames, 1 second at 0.4 is 2.5 and so runs 3.
    for (int i = 0; i < seconds / frameSeconds; ++i) Frame();
  }

  // As the flow hub logs in, here with the given device's profile; then,
  // unless told otherwise, until the first message pull was answered.
  void Login(const std::string& deviceId = Lanternfall::DeviceIdHelper::GetDeviceId(), bool untilFirstPull = true) {
    // The factory and the configuration come before the login call, which sends the signatures of
    // the loaded configuration.
    Kestrix::BaseGame::PlayerDataFactory::SetInstance(std::make_shared<LnF::Game::Data::LNFPlayerDataFactory>());
    remote->GameConfigLoader()->LoadFromLocalSave(false, &LnF::Game::GameConfigLoader::ReadShippedDocument);
    int code = 0;
    bool answered = false;
    remote->Reset();
    remote->RemoteService()->Login(
        Lanternfall::DeviceIdHelper::GetDevicePlatform(), deviceId, "",
        "Asia/Shanghai", "1.0.0 (1)", "", remote->GameConfigLoader()->GetGameConfigCollection()->GetSignatures(), 0,
        std::nullopt, "", "", "English", "PC", "Linux", "GooglePlay", "Linux", "", -1,
        [&](auto, auto, int errorCode, const std::string&) {
          code = errorCode;
          answered = true;
        },
        nullptr, 120);
    // ASSERT leaves only Login, not the calling test; a caller that must stop has to check for a
    // fatal failure itself.
    ASSERT_TRUE(FramesUntil([&] { return answered; })) << "no login answer";
    ASSERT_EQ(code, 0);
    if (!untilFirstPull) return;
    // The first message pull leaves within a second of connecting.
    const size_t pulls = http->Count("PullMessagesAction");
    // The count rises when the pull is sent; Idle adds that its answer has come back.
    ASSERT_TRUE(FramesUntil([&] { return http->Count("PullMessagesAction") > pulls && Idle(); }))
        << "no message pull after the login";
  }

  // True when neither channel has queued actions or a batch awaiting its answer, and curl has
  // nothing in flight. The queues alone would miss requests that do not pass through the worker.
  bool Idle() {
    auto* worker = remote->ActionWorker();
    for (auto channel : {Kestrix::BaseGame::ActionChannel::PlayerAsyncReplay, Kestrix::BaseGame::ActionChannel::Player}) {
      auto& queue = worker->GetSendActionQueue(channel);
      if (!queue.NetActions.empty() || queue.WaitSendActionFlag) return false;
    }
    return curl->PendingCount() == 0;
  }

  DataCenter& Center() { return DataCenter::Instance(); }
  DataPlayer& Player() { return Center().GetDataPlayer(); }
  Kestrix::BaseGame::PlayerData& ClientData() { return *Center().CurrentPlayerData(); }
  // Dereferences the id, so it and the helpers built on it, such as ServerProfile, Send and
  // ServerEnergy, need a finished login.
  const std::string& ProfileId() { return *remote->DataContext()->ProfileId; }
  std::shared_ptr<LnF::Server::ServerProfileRecord> ServerProfile() { return server->Service().Profile(ProfileId()); }
  int64_t ClientEnergy() {
    return LnF::Game::Data::PlayerSaveProxyExtension::GetPlayerSave(*remote->DataContext()->GameWorld->Player())
        ->currentEnergy();
  }
  // Reads the save record out of the server's own profile, not the client's copy. A missing
  // record, or one of another class, gives -1, which stays distinct from an energy of 0.
  int64_t ServerEnergy() {
    auto profile = ServerProfile();
    const auto* record = profile->gameData->gameDataList->Find(LnF::Game::Data::PlayerSaveProxy::DefaultProxyTypeKey);
    auto save = record ? std::dynamic_pointer_cast<LnF::Game::Data::PlayerSave>(*record) : nullptr;
    return save ? save->currentEnergy : -1;
  }
  // Fetches the profile anew on each call, so it shows the claims as the server holds them now.
  bool ServerClaimed(const Nullable<std::string>& id) {
    auto profile = ServerProfile();
    const auto& claimed = *profile->claimedMessageIds;
    return std::find(claimed.begin(), claimed.end(), id) != claimed.end();
  }
  std::shared_ptr<PlayerMessageActionClient> Messages() {
    return PlayerMessageActionClientExtension::GetPlayerMessageClient(*remote->RemoteService());
  }
  // A "RedeemMail" to the logged-in profile.
  std::shared_ptr<Kestrix::BaseGame::PlayerMessage> Mail(std::vector<std::pair<int32_t, int32_t>> items) {
    return Send(Kestrix::BaseGame::PlayerMessageCategory::AttachableMessage,
                Kestrix::BaseGame::PlayerMessageTypes::RedeemMail, std::move(items));
  }
  // Puts the message straight into the server's service, so nothing is added to the posted bodies
  // and the client must still pull it. Each pair is an item id and an amount: {7, 2} is two of
  // item 7.
  std::shared_ptr<Kestrix::BaseGame::PlayerMessage> Send(Kestrix::BaseGame::PlayerMessageCategory category,
                                                         const std::string& type,
                                                         std::vector<std::pair<int32_t, int32_t>> items) {
    std::vector<Kestrix::BaseGame::PlayerMessageItemDTO> list;
    for (auto [id, amount] : items) {
      Kestrix::BaseGame::PlayerMessageItemDTO item;
      item.ItemId = id;
      item.Amount = amount;
      list.push_back(item);
    }
    return server->Service().SendPlayerMessage(ProfileId(), category, type, list);
  }
  // Counts texts of remote service events, not the player messages made by Mail and Send.
  size_t Seen(const std::string& message) const { return std::count(messages.begin(), messages.end(), message); }

  // Members are destroyed in reverse order, so both temporary folders outlive the engine and the
  // server that work in them.
  engine::test::TempDir client;
  engine::test::TempDir serverData;
  std::atomic<int64_t> serverNow{0};
  double frameSeconds;
  engine::VirtualClock* clock = nullptr;
  std::unique_ptr<engine::Engine> runtime;
  std::unique_ptr<LnF::Server::GameServer> server;
  std::shared_ptr<engine::net::CurlHttpClient> curl = std::make_shared<engine::net::CurlHttpClient>();
  engine::test::LoopbackAnswerWait answers;
  std::shared_ptr<RecordingHttp> http = std::make_shared<RecordingHttp>();
  std::shared_ptr<RecordingAlert> alert = std::make_shared<RecordingAlert>();
  RemoteManager* remote = nullptr;
  std::vector<std::string> messages;

 private:
  std::filesystem::path previousPersistent;
  std::filesystem::path previousReadOnly;
  std::optional<Vantorel::Events::EventCenter::EventHandler<RemoteManager::RemoteServiceEvent>> messageHandler;
};

}  // namespace facade_test
