/*
 * Runs a real RemoteService against a recording HTTP fake and a hand-moved clock, so client tests
 * need neither network nor waiting. Construction installs the process-wide data library and player
 * data factory, and Login then supplies a canned profile. From there each Tick answers the batches
 * left open by earlier updates, moves the clock and updates the service. Sent actions and service
 * messages are collected for the tests to query, and the helpers at the end build answer items and
 * message JSON.
 */
#include "ClientFixture.h"

#include "foundation/config/GameConfigCollection.h"
#include "foundation/iap/IapSubscriptionDataProxy.h"
#include "foundation/liveevent/LiveEventCollection.h"
#include "foundation/world/PlayerDataFactory.h"
#include "foundation/records/SerializableDataLibrary.h"

using namespace Kestrix::BaseGame;
using namespace Kestrix::ClientSDK;

namespace ClientTest {

namespace {

class ConfigLoader : public IRemoteServiceGameConfigLoader {
 public:
  // Does nothing, so the configuration part of the login answer has no effect and tests see the
  // collection held here, which starts empty but not null.
  void LoadFromGameServer(const Nullable<ConfigList>&, const Nullable<std::string>&,
                          const Nullable<std::string>&) override {}
  std::shared_ptr<GameConfigCollection> GetGameConfigCollection() override { return collection; }
  std::shared_ptr<GameConfigCollection> collection = std::make_shared<GameConfigCollection>();
};

class LiveEventLoader : public IRemoteServiceLiveEventConfigLoader {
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

class StillClock : public ISystemClockProvider {
 public:
  float GetSecondsPassed() override { return 1.0f; }
};

// The player data holds the subscriptions only.
class SubscriptionFactory : public PlayerDataFactory {
 public:
  std::vector<std::string> GetProxyTypes() override { return {IapSubscriptionDataProxy::DefaultProxyTypeKey}; }
  // Ignores the requested type because GetProxyTypes lists just one. A second type there needs a
  // branch here, or it would get a subscription proxy.
  std::shared_ptr<DataProxy> CreateProxy(const std::string&) override {
    return std::make_shared<IapSubscriptionDataProxy>();
  }
  void InitNewPlayerData(const std::string&, PlayerData&, const std::shared_ptr<GameConfigCollection>&,
                         const std::shared_ptr<IRandom>&, int64_t, const std::shared_ptr<WakeClient>&) override {}
};

// The revision is spliced in as bare text between two raw strings, so their braces must keep
// balancing around it. The login counts as a single action, hence the one-item answer.
std::string LoginAnswer(int64_t subscriptionRevision) {
  std::string result =
      R"({"s_t":"LoginResponseDTO","player_profile_dto":{"game_data":{"IapSubscription":{"s_t":"IapSubscriptionData","rev":)" +
      std::to_string(subscriptionRevision) +
      R"(,"subscriptions":[],"verf":0}}},"config_response_dto":{"updated_config_list":[],"config_version":"1"},)"
      R"("preference":{"time_zone":"UTC","tag":""},"session_id":"sess-1","profile_name":"Ada",)"
      R"("profile_id":"3f2504e0-4f89-11d3-9a0c-0305e82c3301","server_time":1700000000,"random_seed":5})";
  SdkTest::Item item;
  item.result = result;
  return SdkTest::AnswerText({item});
}

}  // namespace

ClientFixture::ClientFixture(int64_t subscriptionRevision) : subscriptionRevision(subscriptionRevision) {
  // The library outlives the fixture and is created once per process, so later fixtures reuse it.
  if (!SerializableDataLibrary::Instance()) SerializableDataLibrary::CreateInsance();
  // The factory is global too, so two fixtures alive at once would share it, and destroying either
  // would remove it for both.
  PlayerDataFactory::SetInstance(std::make_shared<SubscriptionFactory>());
  // No handler class of the game namespace serves these actions: pre-handlers answer nothing.
  service = std::make_unique<RemoteService>("https://game.test", "ClientTest", "client-test-salt", "client-test-key",
                                            http, std::make_shared<ConfigLoader>(),
                                            std::make_shared<LiveEventLoader>(), std::make_shared<WakeClient>(),
                                            std::make_shared<RemoteServiceActionLibraryBuilder>(), nullptr, nullptr,
                                            std::make_shared<StillClock>(), nullptr, clock);
  service->SetSendMessageCommandDelegate(
      [this](const std::string& message, const std::any& body) { messages.emplace_back(message, body); });
}

ClientFixture::~ClientFixture() {
  // The service goes first: its message delegate captures this fixture, and the factory stays
  // installed until the service is gone.
  service.reset();
  PlayerDataFactory::SetInstance(nullptr);
}

void ClientFixture::Login() {
  service->Reset();
  service->Login(DevicePlatform::GooglePlay, "device-1", "", "UTC", "1.0", "p", std::nullopt, 0, std::nullopt, "", "",
                 "English", "model", "os", "GooglePlay", "os", "", -1, nullptr, nullptr, 120);
  // Login must already have added its request, because the newest one is answered. With an empty
  // list the index would wrap round.
  http->Answer(http->requests.size() - 1, LoginAnswer(subscriptionRevision));
  // Moves the cursor past the login and anything older. The login request is not left for
  // AnswerOpenBatches, which expects an action list in the body.
  answered = http->requests.size();
}

// Walks forward from the cursor and visits each request once. The size is read again on every
// pass, so a request added during the loop is handled too. Actions enter the sent list here, not
// when they leave; with autoAnswer off, Sent stays behind until this is called.
void ClientFixture::AnswerOpenBatches() {
  for (; answered < http->requests.size(); ++answered) {
    const auto& request = http->requests[answered];
    // A test may have answered this request by hand. It is skipped, so its actions do not appear
    // in the sent list.
    if (request.answered) continue;
    engine::json::JsonValue body = engine::json::JsonValue::Parse(request.body);
    const std::string* channel = request.options.customHeaders.Find("s-chn");
    std::vector<SdkTest::Item> items;
    for (const auto& entry : body.Find("actions")->Items()) {
      const engine::json::JsonValue& action = *entry.Find("action");
      SentAction one{action.Find("s_t")->AsString(), channel ? *channel : std::string(), action,
                     entry.Find("sequence_id")->AsInt64()};
      sent.push_back(one);
      auto it = answers.find(one.type);
      // One item per action in the same order, since answers pair with actions by position. A type
      // with no registered answer gets a default item, which means plain success.
      items.push_back(it == answers.end() ? SdkTest::Item{} : it->second(action));
    }
    http->Answer(answered, SdkTest::AnswerText(items));
  }
}

void ClientFixture::Tick(int64_t milliseconds) {
  // Answering comes before the update, so a batch sent in one tick is answered at the start of the
  // next and a test can inspect it in between.
  if (autoAnswer) AnswerOpenBatches();
  clock->milliseconds += milliseconds;
  service->Update(milliseconds);
}

void ClientFixture::Run(int64_t seconds) {
  // Steps of 100 ms, so Run(3) makes 30 ticks. One large step would leave no chance to answer
  // batches along the way.
  for (int64_t i = 0; i < seconds * 10; ++i) Tick(100);
}

std::vector<SentAction> ClientFixture::Sent() const { return sent; }

std::vector<SentAction> ClientFixture::SentOf(const std::string& type) const {
  std::vector<SentAction> out;
  for (const auto& one : sent)
    if (one.type == type) out.push_back(one);
  return out;
}

std::vector<std::string> ClientFixture::MessageNames() const {
  std::vector<std::string> out;
  for (const auto& [name, body] : messages) out.push_back(name);
  return out;
}

// Searches from the newest message and returns null if the name was not sent. The pointer refers
// to the stored entry, not a copy, so read it before the service sends more.
const std::any* ClientFixture::LastBody(const std::string& name) const {
  for (auto it = messages.rbegin(); it != messages.rend(); ++it)
    if (it->first == name) return &it->second;
  return nullptr;
}

SdkTest::Item Result(const std::string& json, int64_t flags) {
  SdkTest::Item item;
  item.result = json;
  item.flags = flags;
  return item;
}

SdkTest::Item Failure(int32_t code, const std::string& message) {
  SdkTest::Item item;
  item.code = code;
  item.message = message;
  return item;
}

// Strings are inserted without escaping, so a quote or backslash in them would break the JSON. The
// pair {1, 5} becomes {"id":1,"amount":5}, and no items gives an empty array.
std::string MessageJson(const std::string& id, const std::string& category, const std::string& type, int64_t index,
                        const std::vector<std::pair<int32_t, int32_t>>& items) {
  std::string text = R"({"msg_index":)" + std::to_string(index) + R"(,"msg_id":")" + id + R"(","msg_category":")" +
                     category + R"(","msg_type":")" + type + R"(","attached_items":[)";
  for (size_t i = 0; i < items.size(); ++i)
    text += (i ? "," : "") + std::string(R"({"id":)") + std::to_string(items[i].first) + R"(,"amount":)" +
            std::to_string(items[i].second) + "}";
  return text + "]}";
}

// Each element must already be a complete JSON object, such as MessageJson returns; an empty
// vector gives a valid list with no messages.
std::string MessageListJson(const std::vector<std::string>& messages) {
  std::string text = R"({"s_t":"PlayerMessageListDto","msgs":[)";
  for (size_t i = 0; i < messages.size(); ++i) text += (i ? "," : "") + messages[i];
  return text + "]}";
}

}  // namespace ClientTest
