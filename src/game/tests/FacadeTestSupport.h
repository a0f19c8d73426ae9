#pragma once
// The data facades over a real remote service whose transport is kept in
// memory: an engine on a virtual clock, a logged-in new player over given
// configurations, recording stand-ins for the alert, the flow hub, the stage,
// the audio and the trackers, and the message commands seen on the event bus.
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ShippedConfig.h"
#include "clientsdk/transport/IRemoteActionHttp.h"
#include "clientsdk/worker/RemoteServiceActionWorker.h"
#include "engine/core/Engine.h"
#include "engine/io/DataFolders.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/json/JsonValue.h"
#include "engine/tests/TestSupport.h"
#include "engine/time/Time.h"
#include "engine/time/VirtualClock.h"
#include "foundation/base/GLibcRandR.h"
#include "foundation/config/GameConfigCollection.h"
#include "foundation/world/GameWorld.h"
#include "foundation/liveevent/LiveEventCollection.h"
#include "foundation/world/PlayerData.h"
#include "foundation/world/PlayerDataFactory.h"
#include "foundation/login/PlayerPreferenceDTO.h"
#include "foundation/records/SerializableDataLibrary.h"
#include "foundation/util/events/EventCenter.h"
#include "game/data/LNFPlayerDataFactory.h"
#include "game/facade/DataCenter.h"
#include "game/facade/FacadeServices.h"
#include "game/facade/RemoteManager.h"

namespace facade_test {

using Kestrix::BaseGame::Nullable;
using Lanternfall::Data::DataCenter;
using Lanternfall::Data::DataPlayer;
using Lanternfall::RemoteManager;

// Codes and actions grow together, one entry per alert, but PressAll empties only the actions. The
// codes therefore list every alert since the start, pressed or not.
class RecordingAlert : public Kestrix::ClientSDK::IErrorHandler {
 public:
  void ErrorHandle(int32_t code, std::function<void()> action) override {
    codes.push_back(code);
    actions.push_back(std::move(action));
  }
  // The player presses the button of every alert shown so far.
  void PressAll() {
    // The list is moved out before the actions run, because an action may raise another alert and
    // so append to the list being looped over. Such a new alert waits for the next PressAll.
    auto pending = std::move(actions);
    actions.clear();
    for (auto& action : pending)
      if (action) action();
  }
  std::vector<int32_t> codes;
  std::vector<std::function<void()>> actions;
};

// Only counts the reloads, so the client under test goes on as it was after an alert's button has
// asked for one.
class RecordingFlow : public Lanternfall::Data::IGameFlow {
 public:
  void ReloadGame() override { ++reloads; }
  int reloads = 0;
};

class FixedStage : public Lanternfall::Data::IStageView {
 public:
  Nullable<std::string> ActiveBackgroundName() const override { return background; }
  std::vector<Lanternfall::Data::StageCharacterView> CharactersOnScreen() const override { return characters; }
  Nullable<std::string> background;
  std::vector<Lanternfall::Data::StageCharacterView> characters;
};

class FixedAudio : public Lanternfall::Data::IAudioView {
 public:
  std::vector<Nullable<std::string>> PlayingBGMList() const override { return music; }
  std::vector<Nullable<std::string>> music;
};

class RecordingTracker : public Lanternfall::Data::IGameTracker {
 public:
  explicit RecordingTracker(std::string name) : name(std::move(name)) {}
  void TrackChapterAchieved(int32_t chapter) override { calls->push_back(name + ":chapter " + std::to_string(chapter)); }
  void TrackTutorialCompletion() override { calls->push_back(name + ":tutorial"); }
  std::string name;
  // Held by shared pointer, so a test can point two trackers at one list and see their calls in a
  // single order. By default each tracker has its own.
  std::shared_ptr<std::vector<std::string>> calls = std::make_shared<std::vector<std::string>>();
};

// A story and a command as the story engine would hand them over.
struct StoryStub : Lanternfall::Data::IStoryView {
  StoryStub(int32_t s, int32_t e) : s(s), e(e) {}
  int32_t season() const override { return s; }
  int32_t episode() const override { return e; }
  int32_t s, e;
};

// The defaults describe a command with no affinity check, neither continue flag and no item; a
// test sets the fields it needs before handing it over.
struct CommandStub : Lanternfall::Data::IStoryCommandView {
  explicit CommandStub(int32_t id) : id(id) {}
  int32_t itemId() const override { return id; }
  bool IsAffinityCheck() const override { return affinityCheck; }
  bool continueMain() const override { return main; }
  bool continueAffinity() const override { return affinity; }
  int32_t itemCollectionId() const override { return collectionId; }
  int32_t itemIdForCollection() const override { return collectionItem; }
  int32_t itemAmount() const override { return amount; }
  int32_t id;
  bool affinityCheck = false, main = false, affinity = false;
  int32_t collectionId = 0, collectionItem = 0, amount = 0;
};

// Keeps every request until the test answers it.
class MemoryActionHttp : public Kestrix::ClientSDK::IRemoteActionHttp {
 public:
  struct Request {
    std::string url;
    std::string body;
    Kestrix::ClientSDK::RemoteActionHttpCallback callback;
    // The transport never sets this. A test that calls the callback by hand must set it too, or
    // the next AnswerOpen calls the callback again.
    bool answered = false;
  };
  // Like Post, this ignores the net options, so the transport never ends a request on its own,
  // however many frames pass.
  void Get(const std::string& url, const Kestrix::ClientSDK::RemoteServiceNetOptions&,
           Kestrix::ClientSDK::RemoteActionHttpCallback callback) override {
    requests.push_back({url, std::string(), std::move(callback)});
  }
  void Post(const std::string& url, const std::string& body, const Kestrix::ClientSDK::RemoteServiceNetOptions&,
            Kestrix::ClientSDK::RemoteActionHttpCallback callback) override {
    requests.push_back({url, body, std::move(callback)});
  }
  std::vector<Request> requests;
};

// The wire class names of a batch body's actions, in order.
inline std::vector<std::string> ActionNames(const std::string& body) {
  std::vector<std::string> names;
  auto batch = engine::json::JsonValue::Parse(body);
  // An item without an "action" object holding "s_t" is skipped, so the list can be shorter than
  // the array; AnswerOpen makes one reply per name found here.
  if (const auto* actions = batch.Find("actions"); actions && actions->IsArray())
    for (const auto& item : actions->Items())
      if (const auto* action = item.Find("action"); action && action->Find("s_t"))
        names.push_back(action->Find("s_t")->AsString());
  return names;
}

// The "auto" text of a record, as an answer's result carries it.
inline std::string ResultText(const std::shared_ptr<Kestrix::BaseGame::SerializableDataBase>& record) {
  shipped::Prepare();
  Nullable<std::string> text;
  Kestrix::BaseGame::SerializableDataLibrary::Instance()->SerializeToJsonStringAuto(
      std::static_pointer_cast<const Kestrix::BaseGame::SerializableDataBase>(record), text);
  // A text left unset becomes the JSON word null, which fits straight into the result of a Reply.
  return text.value_or("null");
}

// The whole player data in its record JSON form.
inline std::string Serialized(const Kestrix::BaseGame::PlayerData& player) {
  Nullable<std::string> text;
  Kestrix::BaseGame::SerializableDataLibrary::Instance()->SerializeToJsonString(player.SaveToPlayerProfileDTO(), text);
  return text.value_or("");
}

// The defaults make a plain success. The result is raw JSON pasted in without quotes, so a string
// needs its own; the message is put between quotes unescaped, so it must hold no quotes,
// backslashes or line breaks.
struct Reply {
  int32_t code = 0;
  std::string message;
  std::string result = "null";
};

// The outer error_code is 0 whatever the replies hold: codes 0 and 5 give two entries in that
// order, and the 5 shows only in the second. No replies give an empty responses array.
inline std::string BatchAnswer(const std::vector<Reply>& replies) {
  std::string text = R"({"error_code":0,"error_message":null,"data":{"responses":[)";
  for (size_t i = 0; i < replies.size(); ++i) {
    if (i) text += ",";
    text += R"({"error_code":)" + std::to_string(replies[i].code) + R"(,"error_message":")" + replies[i].message +
            R"(","result":)" + replies[i].result + R"(,"hitchhiker":null,"notification_flags":0})";
  }
  return text + "]}}";
}

// One logged-in new player over the configurations, with the facades live.
class FacadeHarness {
 public:
  static constexpr int64_t kLoginTime = 1767225600;  // 2026-01-01 00:00:00 UTC

  // The sample season's configuration.
  static std::shared_ptr<Kestrix::BaseGame::GameConfigCollection> SampleConfigs() {
    shipped::Prepare();
    return shipped::Load(shipped::ContentDir() / "GameConfig" / "config_all.json");
  }

  // Null loads the sample season. Inside the constructor the name configs means the parameter,
  // which may already be moved from when the body runs; Login reads the member.
  explicit FacadeHarness(std::shared_ptr<Kestrix::BaseGame::GameConfigCollection> configs = nullptr)
      : configs(configs ? std::move(configs) : SampleConfigs()) {
    shipped::Prepare();
    // Kept so that the destructor can put the shared setting back; otherwise later tests would
    // still point at this harness's temporary folder.
    previousPersistent = engine::DataFolders::Persistent();
    engine::DataFolders::SetPersistent(folder.path());
    engine::PlayerPrefs::Reload();
    auto owned = std::make_unique<engine::VirtualClock>(0.1, kLoginTime);
    // The engine owns the clock, so this plain pointer is valid only until runtime is reset.
    clock = owned.get();
    runtime = std::make_unique<engine::Engine>(std::move(owned));

    Lanternfall::Data::FacadeServices::Reset();
    auto& services = Lanternfall::Data::FacadeServices::Current();
    services.errorAlert = alert;
    services.gameFlow = flow;
    services.stage = stage;
    services.audio = audio;
    services.trackers = {appsFlyer, facebook};

    // The handler captures this and is stored in a member because the destructor must unregister
    // the same object. Registering before the login also records messages raised during it.
    messageHandler = Vantorel::Events::EventCenter::EventHandler<RemoteManager::RemoteServiceEvent>(
        [this](const void*, RemoteManager::RemoteServiceEvent& event) { messages.push_back(event.message); });
    Vantorel::Events::EventCenter::Instance().Register(*messageHandler);

    remote = RemoteManager::Instance();
    // Login dereferences the remote service, so the service has to be created first.
    remote->CreateRemoteService(std::string("http://game.test"), http);
    Login();
  }

  // The message handler goes first, since it writes to this object. The data center and the
  // services are dropped while the engine still exists, and the old folder is restored before the
  // members, the temporary folder among them, are destroyed.
  ~FacadeHarness() {
    Vantorel::Events::EventCenter::Instance().Unregister(*messageHandler);
    DataCenter::DeleteInstance();
    Lanternfall::Data::FacadeServices::Reset();
    runtime.reset();
    engine::PlayerPrefs::Reload();
    engine::DataFolders::SetPersistent(previousPersistent);
  }

  // A new player, as a first login would give it, and a sending worker.
  void Login() {
    auto& service = *remote->RemoteService();
    Kestrix::BaseGame::PlayerDataFactory::SetInstance(std::make_shared<LnF::Game::Data::LNFPlayerDataFactory>());
    auto& context = service.DataContext();
    player = std::make_shared<Kestrix::BaseGame::PlayerData>(configs);
    // Saver and observer are attached before PostLoad and OnNewPlayer, so they are in place for
    // whatever those two change.
    player->SetDataSaver(context.PlayerDataSaver);
    player->SetDataObserver(context.PlayerDataObserver);
    // One generator serves both OnNewPlayer and the context, so later draws go on from where the
    // player's setup stopped instead of starting again from seed 0.
    auto random = std::make_shared<Kestrix::BaseGame::GLibcRandR>(0);
    player->PostLoad();
    player->OnNewPlayer("profile-1", random, kLoginTime, context.Wake);
    service.Reset();
    // The session values are filled in after Reset, so nothing it clears can take them away.
    context.SessionId = std::string("session-1");
    context.ProfileId = std::string("profile-1");
    context.ProfileName = std::string("Default");
    context.SharedRandom = random;
    context.GameWorld = std::make_shared<Kestrix::BaseGame::GameWorld>(
        configs, player, std::make_shared<Kestrix::BaseGame::LiveEventCollection>(),
        std::make_shared<Kestrix::BaseGame::PlayerPreferenceDTO>());
    // The virtual clock, OnNewPlayer and the action time all start from kLoginTime; changing one
    // alone would put them out of step.
    service.ActionTime().SetServerTime(kLoginTime);
    service.ActionWorker().ConnectActionClients();
    // The feature clients stay quiet: these tests see only the game's own requests.
    service.DisconnectActionClients(engine::Time::UnixSeconds());
  }

  DataCenter& Center() { return DataCenter::Instance(); }
  DataPlayer& Player() { return Center().GetDataPlayer(); }
  // Gives write access to the record behind the facade, so a test can put the player in a given
  // state without running an action.
  LnF::Game::Data::PlayerSave& Save() { return *Center().PlayerSave()->Writer(); }
  LnF::Game::Data::PlayerProgression& Progression() { return *Center().PlayerProgression()->Writer(); }

  void Frames(int count) {
    // A tick is 0.1 s of virtual time unless a test changes the frame length, so the 25 frames of
    // Flush make 2.5 s and outlast the worker's wait. With shorter frames Flush would need more of
    // them.
    for (int i = 0; i < count; ++i) runtime->Tick();
  }
  // Enough frames for the worker to send what it queued (it waits 2 s for more).
  void Flush() { Frames(25); }

  // Answers every open request: each action gets the reply its name maps to, else a plain success.
  void AnswerOpen(const std::map<std::string, Reply>& byAction = {}) {
    for (size_t i = 0; i < http->requests.size(); ++i) {
      auto& request = http->requests[i];
      if (request.answered) continue;
      // Marked before the callback runs, so the request is not answered twice even if the callback
      // leads back here.
      request.answered = true;
      std::vector<Reply> replies;
      // The answer carries no action names, so only the order ties a reply to its action. With a
      // code 7 mapped to the second of two names, the codes are 0 and 7. A name that occurs twice
      // gets the same reply both times.
      for (const auto& name : ActionNames(request.body)) {
        auto it = byAction.find(name);
        replies.push_back(it == byAction.end() ? Reply{} : it->second);
      }
      // The first two arguments are the same for every request; an error from a Reply reaches the
      // client only inside the body.
      request.callback(0, std::nullopt, BatchAnswer(replies));
    }
    // Gives the client two frames to work through the answers before the test looks at the
    // outcome.
    Frames(2);
  }

  // The names of every action sent so far, in order.
  std::vector<std::string> Sent() const {
    std::vector<std::string> names;
    // Answered requests stay in the list, so this covers the whole run, and a batch posted twice
    // is listed twice.
    for (const auto& request : http->requests)
      for (const auto& name : ActionNames(request.body)) names.push_back(name);
    return names;
  }

  std::shared_ptr<Kestrix::BaseGame::GameConfigCollection> configs;
  engine::test::TempDir folder;
  engine::VirtualClock* clock = nullptr;
  std::unique_ptr<engine::Engine> runtime;
  std::shared_ptr<MemoryActionHttp> http = std::make_shared<MemoryActionHttp>();
  std::shared_ptr<RecordingAlert> alert = std::make_shared<RecordingAlert>();
  std::shared_ptr<RecordingFlow> flow = std::make_shared<RecordingFlow>();
  std::shared_ptr<FixedStage> stage = std::make_shared<FixedStage>();
  std::shared_ptr<FixedAudio> audio = std::make_shared<FixedAudio>();
  std::shared_ptr<RecordingTracker> appsFlyer = std::make_shared<RecordingTracker>("AppsFlyer");
  std::shared_ptr<RecordingTracker> facebook = std::make_shared<RecordingTracker>("Facebook");
  std::vector<std::string> messages;
  RemoteManager* remote = nullptr;
  std::shared_ptr<Kestrix::BaseGame::PlayerData> player;

 private:
  std::filesystem::path previousPersistent;
  // Optional because the handler is built in the constructor body, not with the other members.
  std::optional<Vantorel::Events::EventCenter::EventHandler<RemoteManager::RemoteServiceEvent>> messageHandler;
};

}  // namespace facade_test
