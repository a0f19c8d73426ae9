#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "FakeRemoteActionHttp.h"
#include "TestRemoteService.h"
#include "clientsdk/service/RemoteService.h"
#include "clientsdk/service/RemoteServiceMessageCommandConst.h"
#include "foundation/base/DeploymentSettings.h"
#include "foundation/config/GameConfigCollection.h"
#include "foundation/world/GameWorld.h"
#include "foundation/iap/IapSubscriptionDataProxy.h"
#include "foundation/liveevent/LiveEventCollection.h"
#include "foundation/world/PlayerData.h"
#include "foundation/world/PlayerDataFactory.h"
#include "foundation/login/PlayerPreferenceDTO.h"
#include "foundation/records/SerializableDataLibrary.h"

using namespace Kestrix::BaseGame;
using namespace Kestrix::ClientSDK;

namespace {

// ---- outside oracles: OpenSSL called directly over the exact bytes

std::string Hex(const unsigned char* bytes, unsigned int length) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    // High four bits first: byte 0xa7 gives digits[10] and then digits[7], "a7". The element type
    // is unsigned, so bytes from 0x80 up don't shift to a negative index.
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
  return out;
}

// OpenSSL sets length to the 16 bytes MD5 writes, so only that part of the larger buffer is turned
// into text: 32 lower-case digits.
std::string OpenSslMd5Hex(const std::string& data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(data.data(), data.size(), digest, &length, EVP_md5(), nullptr);
  return Hex(digest, length);
}

// The key goes in before the data, and swapping the two strings would still compile. The 32-byte
// result becomes 64 hex digits, the 64 in the token's size check.
std::string OpenSslHmacSha256Hex(const std::string& key, const std::string& data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
       data.size(), digest, &length);
  return Hex(digest, length);
}

std::string OpenSslBase64Decode(const std::string& text) {
  // Decoding gives three bytes for four characters, so a buffer as long as the text has room to
  // spare.
  std::string out(text.size(), '\0');
  int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  // A negative count means malformed input. The marker text then fails the caller's comparison in
  // a readable way instead of reaching the resize below.
  if (n < 0) return "<not base64>";
  // EVP_DecodeBlock counts padding as zero bytes, so these have to be cut off: "TQ==" returns 3,
  // two '=' are counted, and one byte, "M", remains.
  size_t pad = 0;
  if (!text.empty() && text.back() == '=') ++pad;
  if (text.size() > 1 && text[text.size() - 2] == '=') ++pad;
  out.resize(static_cast<size_t>(n) - pad);
  return out;
}

// ---- the game's collaborators, recorded

class RecordingConfigLoader : public IRemoteServiceGameConfigLoader {
 public:
  // Each call becomes one string, "<list size>|<version>|<tag>", with "none" for a null. An empty
  // list shows as "0" and so stays distinct from a list that was not given.
  void LoadFromGameServer(const Nullable<ConfigList>& list, const Nullable<std::string>& version,
                          const Nullable<std::string>& tag) override {
    calls.push_back((list ? std::to_string(list->size()) : std::string("none")) + "|" + version.value_or("none") +
                    "|" + tag.value_or("none"));
  }
  std::shared_ptr<GameConfigCollection> GetGameConfigCollection() override { return collection; }
  // Made up front, so tests can check by pointer that the session uses this very collection and
  // not an equal copy.
  std::shared_ptr<GameConfigCollection> collection = std::make_shared<GameConfigCollection>();
  std::vector<std::string> calls;
};

// Keeps the version as state and not just as a record, because the service's choice depends on it:
// from 0, a login answer carrying version 3 brings one update, while a loader already at 3 gets
// none.
class RecordingLiveEventLoader : public IRemoteServiceLiveEventConfigLoader {
 public:
  void UpdateLocalLiveEvent(std::shared_ptr<LiveEventCollection> c, int64_t v) override {
    collection = std::move(c);
    version = v;
    ++updates;
  }
  std::shared_ptr<LiveEventCollection> GetLiveEventCollection() override { return collection; }
  int64_t GetVersion() override { return version; }
  std::shared_ptr<LiveEventCollection> collection = std::make_shared<LiveEventCollection>();
  int64_t version = 0;
  int updates = 0;
};

class ManualClock : public ISystemClockProvider {
 public:
  float GetSecondsPassed() override { return seconds; }
  // Moves only when a test adds to it. The fraction matters: it lets the tests tell a truncated
  // difference from a difference of truncated readings.
  float seconds = 17.25f;
};

class RecordingReporter : public IRemoteReporter {
 public:
  // The message is stored before the throw, so a report made while fail is set still counts. The
  // second argument is dropped.
  void ReportRemoteServiceException(const std::string& message, const std::string&) override {
    reports.push_back(message);
    if (fail) throw std::runtime_error("trap service down");
  }
  std::vector<std::string> reports;
  bool fail = false;
};

// One proxy over a record class of the library, so a loaded profile shows.
class SubscriptionOnlyFactory : public PlayerDataFactory {
 public:
  // This single key decides which proxies a new profile gets, so CreateProxy can ignore its
  // argument. A second key here would need a real choice there.
  std::vector<std::string> GetProxyTypes() override { return {IapSubscriptionDataProxy::DefaultProxyTypeKey}; }
  std::shared_ptr<DataProxy> CreateProxy(const std::string&) override {
    return std::make_shared<IapSubscriptionDataProxy>();
  }
  void InitNewPlayerData(const std::string&, PlayerData&, const std::shared_ptr<GameConfigCollection>&,
                         const std::shared_ptr<IRandom>&, int64_t, const std::shared_ptr<WakeClient>&) override {}
};

// Records its hooks as "<name>.<hook>@<now>".
class JournalClient : public RemoteActionClient {
 public:
  // The journal is shared by reference, so the hooks of several clients land in one vector in the
  // order they ran. That makes the order between clients testable, not just the order within one.
  JournalClient(RemoteServiceActionWorker& worker, std::vector<std::string>& journal, std::string name = "client")
      : RemoteActionClient(worker), journal(journal), name(std::move(name)) {}

 protected:
  void OnConnect(int64_t now) override { journal.push_back(name + ".connect@" + std::to_string(now)); }
  void OnDisconnect(int64_t now) override { journal.push_back(name + ".disconnect@" + std::to_string(now)); }
  void OnUpdate(int64_t now) override { journal.push_back(name + ".update@" + std::to_string(now)); }

 private:
  std::vector<std::string>& journal;
  std::string name;
};
// Behaves like its base but has its own typeid. Clients are registered by type, so this one can
// stand beside a JournalClient where a second JournalClient is refused.
class OtherClient : public JournalClient {
  using JournalClient::JournalClient;
};

// ---- login replies

const char* kProfileId = "3f2504e0-4f89-11d3-9a0c-0305e82c3301";

// Both strings are spliced in unescaped: profileId lands inside quotes, while profile must be a
// complete JSON value. The defaults are read back by the tests: "rev":7 as the proxy's revision,
// version 3 as the live event version, and "config_version" with "tag" as the loader's arguments.
std::string LoginResult(const std::string& profileId = kProfileId,
                        const std::string& profile = R"({"game_data":{"IapSubscription":{"s_t":"IapSubscriptionData","rev":7,"subscriptions":[],"verf":0}}})",
                        int64_t liveEventVersion = 3) {
  return R"({"s_t":"LoginResponseDTO","player_profile_dto":)" + profile +
         R"(,"config_response_dto":{"json_representation_array":null,"updated_config_list":[],"config_version":"42"},)"
         R"("live_event_dto":{"events":[],"version":)" + std::to_string(liveEventVersion) +
         R"(,"server_time":1546400000},"preference":{"time_zone":"Asia/Shanghai","tag":"spring"},)"
         R"("session_id":"sess-9b2f","profile_name":"Ada","profile_id":")" + profileId +
         R"(","server_time":1546400000,"last_game_version":"1.4.1","random_seed":4294967297})";
}

// Wraps a result in the envelope, which has an error code of its own and another for each
// response; both are 0 here. The result goes in as raw JSON, so passing "null" gives a response
// without a record, not the word in quotes.
std::string Answer(const std::string& result, int64_t flags = 0) {
  return R"({"error_code":0,"error_message":null,"data":{"responses":[{"error_code":0,"error_message":"","result":)" +
         result + R"(,"hitchhiker":null,"notification_flags":)" + std::to_string(flags) + "}]}}";
}

// The starting values can't be taken for success: a callback that never ran leaves calls at 0 and
// code at -1, while a good login has 1 and 0.
struct LoginOutcome {
  int calls = 0;
  std::shared_ptr<LoginResponseDTO> response;
  std::shared_ptr<NetActionContext> context;
  int code = -1;
  std::string message;
};

// Carries nothing. Tests only check that the pointer handed to Login comes back in the callback.
struct CallerContext : NetActionContext {};

// A remote service as the game's remote manager builds it, over the fake transport.
struct ServiceFixture {
  ServiceFixture() {
    // The library is process-wide and outlives a fixture, so it is created once. The factory is
    // process-wide too, but each fixture installs its own and its destructor takes it out, so the
    // next test doesn't inherit it.
    if (!SerializableDataLibrary::Instance()) SerializableDataLibrary::CreateInsance();
    PlayerDataFactory::SetInstance(std::make_shared<SubscriptionOnlyFactory>());
    service = std::make_unique<RemoteService>("https://game.test", "LnF", settings.RequestSalt(),
                                              settings.DeviceIdKey(), http, configs, liveEvents,
                                              std::make_shared<WakeClient>(),
                                              std::make_shared<RemoteServiceActionLibraryBuilder>(), nullptr, nullptr,
                                              clock, reporter, workerClock);
    // Only the message name is kept; the payload is ignored. A test that installs another delegate
    // stops this recording.
    service->SetSendMessageCommandDelegate(
        [this](const std::string& message, const std::any&) { messages.push_back(message); });
  }
  ~ServiceFixture() { PlayerDataFactory::SetInstance(nullptr); }

  // The flow hub's arguments; answers with the given transport outcome.
  LoginOutcome& Login(int status, const Nullable<std::string>& error, const Nullable<std::string>& content) {
    // The callback keeps a reference to this element, and a test may hold an earlier outcome while
    // it logs in again. A deque leaves references to its elements valid when one is added at the
    // end; a vector could move them.
    outcomes.emplace_back();
    LoginOutcome& o = outcomes.back();
    // Lets one fixture log in again and again. A reset keeps the session, so a second login starts
    // with the data of the first still in place, and the bad-answer cases depend on that.
    service->Reset();
    auto config = std::make_shared<GameConfigSignature>();
    config->Key = "Album";
    config->Signature = "9e107d9d372bb6826bd81d3542a419d6";
    // The arguments go by position, and several neighbours are plain strings that can be swapped
    // unnoticed. The request test pins them: 0 comes out as live_event_version, -1 as abgroup_id
    // and 120 as the abort timeout.
    service->Login(DevicePlatform::GooglePlay, deviceId, "", "Asia/Shanghai", "1.4.2 (142)", "p-7",
                   std::vector{config}, 0, std::nullopt, "", "", "English", "Pixel 7", "Android OS 14",
                   "GooglePlay", "Android OS 14", "", -1,
                   [&o](std::shared_ptr<LoginResponseDTO> response, std::shared_ptr<NetActionContext> context, int code,
                        const std::string& message) {
                     ++o.calls;
                     o.response = std::move(response);
                     o.context = std::move(context);
                     o.code = code;
                     o.message = message;
                   },
                   callerContext, 120);
    // The login has just been sent, so the newest request is the one to answer, also after earlier
    // logins. The callback runs inside this call, which is why o is complete when it is returned.
    http->Answer(http->requests.size() - 1, status, error, content);
    return o;
  }
  // A transport success: status 0, no error text, and the content as the body.
  LoginOutcome& LoginWith(const std::string& content) { return Login(0, std::nullopt, content); }

  SdkTest::ScopedLogCapture log;
  // The request test repeats the salt and the device key as literals for its own hashes, so a
  // change here has to be made there too.
  DeploymentSettings settings = DeploymentSettings::Parse(
      R"({"request_salt":"LnF-test-salt1","device_id_key":"LnF-device-k14","config_signature_key":"LnF-test-signature-key-026"})",
      "test settings");
  std::string deviceId = "a1b2c3d4-e5f6-device";
  std::shared_ptr<SdkTest::FakeRemoteActionHttp> http = std::make_shared<SdkTest::FakeRemoteActionHttp>();
  std::shared_ptr<RecordingConfigLoader> configs = std::make_shared<RecordingConfigLoader>();
  std::shared_ptr<RecordingLiveEventLoader> liveEvents = std::make_shared<RecordingLiveEventLoader>();
  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
  std::shared_ptr<RecordingReporter> reporter = std::make_shared<RecordingReporter>();
  // Separate from clock, and the two must not be mixed up: clock drives the server time after an
  // online login, while this one stamps the clients' hooks and gives the server time of an offline
  // start.
  std::shared_ptr<SdkTest::VirtualClock> workerClock = std::make_shared<SdkTest::VirtualClock>();
  std::shared_ptr<CallerContext> callerContext = std::make_shared<CallerContext>();
  std::unique_ptr<RemoteService> service;
  std::vector<std::string> messages;
  std::deque<LoginOutcome> outcomes;
};

TEST(RemoteServiceLoginTest, RequestBodyHeadersAndTokenAreExact) {
  ServiceFixture f;
  f.LoginWith(Answer(LoginResult()));
  ASSERT_EQ(f.http->requests.size(), 1u);
  const auto& request = f.http->requests[0];
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.url, "https://game.test/login2");
  // Compared byte for byte, field order included, since the signature below is taken over exactly
  // this text. The raw strings need the json delimiter because the version "1.4.2 (142)" contains
  // a parenthesis followed by a quote, which would end a plain raw string early.
  EXPECT_EQ(request.body,
            R"json({"s_t":"LoginRequest","device_model":"Pixel 7","device_family":"Android OS 14",)json"
            R"json("system_name":"GooglePlay","system_version":"Android OS 14","game_language":"English","country":null,)json"
            R"json("acq_marketing_id":"","time_zone":"Asia/Shanghai","client_version":"1.4.2 (142)","patch_version":"p-7",)json"
            R"json("config_hashes":[{"key":"Album","signature":"9e107d9d372bb6826bd81d3542a419d6"}],)json"
            R"json("live_event_version":0,"f_data":"","c_data":"","abgroup_name":"","abgroup_id":-1})json");
  // This timeout doesn't come from the caller; the 120 passed to Login shows up in the next option
  // instead.
  EXPECT_EQ(request.options.timeout, 60);
  EXPECT_EQ(request.options.networkStatusMonitorAbortTimeout, 120);
  EXPECT_TRUE(request.options.acceptGzipEncoding);
  EXPECT_FALSE(request.options.ignoreNetWorkError);

  std::vector<std::string> names;
  for (const auto& [name, value] : request.options.customHeaders) names.push_back(name);
  // Comparing vectors fixes the order of the headers as well as their names, and an extra header
  // fails too.
  EXPECT_EQ(names, (std::vector<std::string>{"s-sid", "s-chn", "s-ltoken2", "s-sig"}));
  const auto& headers = request.options.customHeaders;
  // On a first login there is no session yet, but the header is still sent, with an empty value.
  EXPECT_EQ(*headers.Find("s-sid"), "");
  EXPECT_EQ(*headers.Find("s-chn"), "OrderPlayer");
  // The signature is the MD5 of the body with the salt appended. Any change to the body after
  // signing would break it.
  EXPECT_EQ(*headers.Find("s-sig"), OpenSslMd5Hex(request.body + "LnF-test-salt1"));
  // Decoded, the token has three parts: a fixed "6:", the device id, and the keyed hash of the id
  // alone. With this 20-character id that makes 2 + 20 + 1 + 64 = 87 characters.
  const std::string token = OpenSslBase64Decode(*headers.Find("s-ltoken2"));
  EXPECT_EQ(token, "6:" + f.deviceId + ":" + OpenSslHmacSha256Hex("LnF-device-k14", f.deviceId));
  EXPECT_EQ(token.size(), 2 + f.deviceId.size() + 1 + 64);
  EXPECT_TRUE(f.service->LoginRequestSent());

  // No captured line may hold the id, the salt or the key, at whatever level it was logged. A new
  // log statement that prints the request or the settings would fail here.
  for (const std::string& line : f.log.log->lines) {
    EXPECT_EQ(line.find(f.deviceId), std::string::npos) << line;
    EXPECT_EQ(line.find("LnF-test-salt1"), std::string::npos) << line;
    EXPECT_EQ(line.find("LnF-device-k14"), std::string::npos) << line;
  }
}

TEST(RemoteServiceLoginTest, AGoodAnswerFillsTheSessionAndPublishesTheWorld) {
  ServiceFixture f;
  std::vector<std::string> journal;
  f.service->AddActionClient(std::make_shared<JournalClient>(f.service->ActionWorker(), journal), true);
  // The 4 goes into notification_flags and leads to the single NewGameConfig message expected
  // further down.
  LoginOutcome& o = f.LoginWith(Answer(LoginResult(), 4));

  EXPECT_EQ(o.calls, 1);
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.message, "");
  EXPECT_EQ(o.context, f.callerContext);
  ASSERT_NE(o.response, nullptr);
  EXPECT_EQ(o.response->ProfileId, kProfileId);

  RemoteServiceDataContext& data = f.service->DataContext();
  EXPECT_EQ(data.SessionId, "sess-9b2f");
  EXPECT_EQ(data.ProfileId, kProfileId);
  EXPECT_EQ(data.ProfileName, "Ada");
  ASSERT_NE(data.GameWorld, nullptr);
  EXPECT_EQ(data.ConfigCollection(), f.configs->collection);
  // One call, built from two parts of the answer: the empty updated_config_list gives 0 and
  // config_version gives 42, while the preference's tag gives spring.
  EXPECT_EQ(f.configs->calls, std::vector<std::string>{"0|42|spring"});
  EXPECT_EQ(f.liveEvents->updates, 1);
  EXPECT_EQ(f.liveEvents->version, 3);
  EXPECT_EQ(data.LiveEventCollection(), f.liveEvents->collection);
  auto subscriptions = data.PlayerData()->GetDataProxy<IapSubscriptionDataProxy>("IapSubscription");
  ASSERT_NE(subscriptions, nullptr);
  EXPECT_EQ(subscriptions->GetRevision(), 7) << "the profile's records were loaded";
  EXPECT_EQ(data.PlayerData()->ProfileId(), kProfileId);

  // "random_seed" 2^32 + 1: the generator runs from the low 32 bits, as the C library's rand_r from 1.
  unsigned state = 1;
  for (int i = 0; i < 4; ++i) EXPECT_EQ(data.SharedRandom->Next(), rand_r(&state)) << "draw " << i;

  EXPECT_EQ(f.service->ActionTime().ServerTime(), 1546400000);
  // The clock goes from 17.25 to 20.15. The difference, 2.9, is cut to 2; truncating both readings
  // first would give 20 - 17 = 3 and a server time one second ahead.
  f.clock->seconds += 2.9f;
  EXPECT_EQ(f.service->ActionTime().ServerTime(), 1546400002);

  EXPECT_EQ(f.messages, std::vector<std::string>{RemoteServiceMessageCommandConst::NewGameConfig})
      << "the answer's notification flags are acted on";
  EXPECT_TRUE(journal.empty()) << "clients connect at the next tick";
  // Connecting and the first update happen in the same tick, in that order, and both carry the
  // worker clock's time.
  f.service->Update(100);
  const std::string now = std::to_string(f.workerClock->UnixSeconds());
  EXPECT_EQ(journal, (std::vector<std::string>{"client.connect@" + now, "client.update@" + now}));
}

TEST(RemoteServiceLoginTest, ALiveEventVersionAlreadyHeldKeepsTheLoadersCollection) {
  ServiceFixture f;
  // Equal to the version LoginResult sends by default, so the answer brings nothing new and the
  // loader's own collection must end up in the session.
  f.liveEvents->version = 3;
  auto held = f.liveEvents->collection;
  EXPECT_EQ(f.LoginWith(Answer(LoginResult())).code, 0);
  EXPECT_EQ(f.liveEvents->updates, 0);
  EXPECT_EQ(f.service->DataContext().LiveEventCollection(), held);
}

TEST(RemoteServiceLoginTest, BadAnswersEndWithTheirCodes) {
  struct Case {
    const char* name;
    int status;
    Nullable<std::string> error;
    Nullable<std::string> content;
    int code;
    std::string message;  // a trailing '*' compares the beginning only
    bool sessionCleared;
  };
  // The rows go from the outside in: transport, unreadable body, envelope code, missing data,
  // wrong record, unusable contents. Transport codes and texts pass through unchanged. Server
  // codes 4099, 4100 and 4105 do too, as 0x1003, 0x1004 and 0x1009, whereas 24585 becomes 0x20005
  // and survives only in the message. Only the 0x2000b rows, where the record was readable but its
  // contents were not usable, clear the session.
  const Case cases[] = {
      {"connection", 0x20002, std::string("Http Error: Failed to connect, refused responseCode[0]"), std::nullopt,
       0x20002, "Http Error: Failed to connect, refused responseCode[0]", false},
      {"status", 0x2000d, std::string("Http Error: Status code is not 200(ok),  responseCode[204]"), std::nullopt,
       0x2000d, "Http Error: Status code is not 200(ok),  responseCode[204]", false},
      {"corrupt", 0x20003, std::string("Http Error:failed to read response"), std::nullopt, 0x20003,
       "Http Error:failed to read response", false},
      {"empty body", 0, std::nullopt, std::string(""), 0x20004,
       "De-Serialize action response failed. The response is empty.", false},
      {"not JSON", 0, std::nullopt, std::string("<html>502</html>"), 0x20004,
       "De-Serialize action response failed. *", false},
      {"JSON null", 0, std::nullopt, std::string("null"), 0x20004, "De-Serialize action response failed. *", false},
      {"reads as none", 0, std::nullopt, std::string("{}"), 0x20004,
       "De-Serialize action response failed. The response is null.", false},
      {"maintenance", 0, std::nullopt, std::string(R"({"error_code":4099,"error_message":"back at 10"})"), 0x1003,
       "back at 10", false},
      {"client version", 0, std::nullopt, std::string(R"({"error_code":4100,"error_message":"update"})"), 0x1004,
       "update", false},
      {"ip fence", 0, std::nullopt, std::string(R"({"error_code":4105,"error_message":"fenced"})"), 0x1009, "fenced",
       false},
      {"other server code", 0, std::nullopt, std::string(R"({"error_code":24585,"error_message":"expired"})"),
       0x20005, "Server Response with ErrorCode:24585 ErrorMessage:expired", false},
      {"no data", 0, std::nullopt, std::string(R"({"error_code":0,"error_message":null,"data":null})"), 0x20006,
       "Server Response is Empty", false},
      {"no responses", 0, std::nullopt, std::string(R"({"error_code":0,"data":{"responses":[]}})"), 0x20001,
       "OnDirectLoginHttpResponse met unexpected error", false},
      {"wrong class", 0, std::nullopt, Answer(R"({"s_t":"PlayerPreferenceDTO","tag":"x"})"), 0x20005,
       "Login Response has some object typer conversation error", false},
      {"no reply record", 0, std::nullopt, Answer("null"), 0x20005,
       "Login Response has some object typer conversation error", false},
      {"zero GUID", 0, std::nullopt, Answer(LoginResult("00000000-0000-0000-0000-000000000000")), 0x2000b,
       "Login Response has some error: ProfileId is Empty Guid in LoginResponse", true},
      {"empty profile id", 0, std::nullopt, Answer(LoginResult("")), 0x2000b,
       "Login Response has some error: ProfileId is Empty Guid in LoginResponse", true},
      {"{} profile", 0, std::nullopt, Answer(LoginResult(kProfileId, "{}")), 0x2000b,
       "Login Response has some error: PlayerData is null in LoginResponse", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ServiceFixture f;
    std::vector<std::string> journal;
    f.service->AddActionClient(std::make_shared<JournalClient>(f.service->ActionWorker(), journal), true);
    // The good login comes first so that there is a session to keep or to clear. Without it the
    // null checks below would pass on a service that had never logged in.
    ASSERT_EQ(f.LoginWith(Answer(LoginResult())).code, 0);
    auto worldBefore = f.service->DataContext().GameWorld;
    // From here on the count covers the bad answer alone.
    f.reporter->reports.clear();

    LoginOutcome& o = f.Login(c.status, c.error, c.content);
    EXPECT_EQ(o.calls, 1);
    EXPECT_EQ(o.code, c.code);
    if (c.message.ends_with('*')) {
      // Drops the '*' and looks for the rest at position 0 only, which makes rfind a starts-with
      // test. The open end leaves room for the details of the parse error.
      EXPECT_EQ(o.message.rfind(c.message.substr(0, c.message.size() - 1), 0), 0u) << o.message;
      bool logged = false;
      for (const auto& line : f.log.log->lines) logged |= line.rfind("E SendNetRequest DeSerialize met error\n", 0) == 0;
      EXPECT_TRUE(logged);
    } else {
      EXPECT_EQ(o.message, c.message);
    }
    EXPECT_EQ(o.response, nullptr);
    EXPECT_EQ(o.context, f.callerContext);
    // The log prints the code in decimal, so 0x20004 appears as 131076.
    EXPECT_TRUE(f.log.log->Has("E Login met error " + std::to_string(c.code) + ":" + o.message));
    EXPECT_EQ(f.reporter->reports.size(), c.code == 0x20001 ? 1u : 0u) << "only the unexpected failure is a trap";

    RemoteServiceDataContext& data = f.service->DataContext();
    // Emptied just before the tick, so an entry afterwards can only come from a client acting on
    // the state the bad answer left.
    journal.clear();
    f.service->Update(100);
    if (c.sessionCleared) {
      EXPECT_EQ(data.SessionId, std::nullopt);
      EXPECT_EQ(data.ProfileId, std::nullopt);
      EXPECT_EQ(data.ProfileName, std::nullopt);
      EXPECT_EQ(data.SharedRandom, nullptr);
      EXPECT_EQ(data.GameWorld, nullptr);
      EXPECT_TRUE(journal.empty()) << "no client connects";
    } else {
      EXPECT_EQ(data.SessionId, "sess-9b2f") << "the data context keeps what it held";
      // Compares pointers: the world must be the same object as before, not one rebuilt with equal
      // contents.
      EXPECT_EQ(data.GameWorld, worldBefore);
    }
  }
}

TEST(RemoteServiceLoginTest, ACallbackThatThrowsIsLoggedAndTheServiceStaysUsable) {
  ServiceFixture f;
  f.service->Reset();
  // Called directly because the fixture's own callback only records. The null context and the
  // absent config list show that a login can do without both.
  f.service->Login(DevicePlatform::GooglePlay, f.deviceId, "", "Asia/Shanghai", "1", "p", std::nullopt, 0,
                   std::nullopt, "", "", "English", "m", "o", "GooglePlay", "o", "", -1,
                   [](auto, auto, int, const std::string&) { throw std::runtime_error("screen gone"); }, nullptr, 120);
  // The callback throws inside this call. If the service let the exception through, the test would
  // end here and never reach the log check.
  f.http->Answer(0, Answer(LoginResult()));
  bool logged = false;
  for (const auto& line : f.log.log->lines) logged |= line.rfind("E Login Callback raise error:", 0) == 0;
  EXPECT_TRUE(logged);
  EXPECT_EQ(f.LoginWith(Answer(LoginResult())).code, 0);
}

TEST(RemoteActionTimeTest, ServerTimeAdvancesWithTheLocalClock) {
  auto clock = std::make_shared<ManualClock>();
  clock->seconds = 5.5f;
  RemoteActionTime time(clock);
  EXPECT_EQ(time.ServerTime(), 5) << "before the first write it counts local seconds";
  time.SetServerTime(1000);
  EXPECT_EQ(time.ServerTime(), 1000);
  // From 5.5 to 8.4 the difference is 2.9, cut to 2. The next 0.2 makes it 3.1 and so 3: the
  // fraction is not lost by reading the time in between.
  clock->seconds += 2.9f;
  EXPECT_EQ(time.DeltaTime(), 2);
  EXPECT_EQ(time.ServerTime(), 1002);
  clock->seconds += 0.2f;
  EXPECT_EQ(time.ServerTime(), 1003);
  // A missing clock is refused at construction, not at the first reading.
  EXPECT_THROW(RemoteActionTime(nullptr), std::invalid_argument);
}

TEST(RemoteServiceClientsTest, RegistrationLookupOrderAndReset) {
  ServiceFixture f;
  std::vector<std::string> journal;
  RemoteServiceActionWorker& worker = f.service->ActionWorker();
  auto first = std::make_shared<JournalClient>(worker, journal, "first");
  EXPECT_TRUE(f.service->AddActionClient(first, true));
  // The flag decides what a second client of the same type means: with true the call returns false
  // and the first client stays, with false it throws.
  EXPECT_FALSE(f.service->AddActionClient(std::make_shared<JournalClient>(worker, journal, "second"), true));
  EXPECT_THROW(f.service->AddActionClient(std::make_shared<JournalClient>(worker, journal, "third"), false),
               std::invalid_argument);
  EXPECT_EQ(f.service->GetActionClient<JournalClient>(), first);
  // The two lookups differ for an unregistered type: the template returns null, while the typeid
  // form throws. HasClient asks without either. The lookup goes by exact type, so the derived
  // class isn't found through its base.
  EXPECT_EQ(f.service->GetActionClient<OtherClient>(), nullptr);
  EXPECT_THROW(f.service->GetActionClient(typeid(OtherClient)), std::out_of_range);
  EXPECT_FALSE(f.service->HasClient(typeid(OtherClient)));
  f.service->AddActionClient(std::make_shared<OtherClient>(worker, journal, "other"), true);
  EXPECT_TRUE(f.service->HasClient(typeid(OtherClient)));
  EXPECT_EQ(f.service->ActionClients().size(), 3u) << "the heartbeat client the service adds itself, then these two";

  ASSERT_EQ(f.LoginWith(Answer(LoginResult())).code, 0);
  f.service->Update(100);
  const std::string now = std::to_string(f.workerClock->UnixSeconds());
  // Clients are served in the order they were added, and one is connected and updated before the
  // next gets its turn.
  EXPECT_EQ(journal, (std::vector<std::string>{"first.connect@" + now, "first.update@" + now, "other.connect@" + now,
                                               "other.update@" + now}));
  journal.clear();
  // Besides disconnecting, the reset withdraws the wish to connect, so a later tick alone doesn't
  // bring the clients back.
  f.service->Reset();
  EXPECT_EQ(journal, (std::vector<std::string>{"first.disconnect@" + now, "other.disconnect@" + now}))
      << "a reset disconnects once; the second pass finds nothing connected";
  EXPECT_FALSE(first->IsConnected());
  EXPECT_FALSE(first->WantToConnect());
  EXPECT_EQ(f.service->DataContext().SessionId, "sess-9b2f") << "a reset keeps the session";
}

TEST(RemoteServiceErrorsTest, MessageCommandsAndReportsNeverEscape) {
  ServiceFixture f;
  // Without a delegate the command is dropped silently. The check below expects one report in all,
  // so this first send must not produce any.
  f.service->SetSendMessageCommandDelegate(nullptr);
  f.service->SendMessageCommand("NewShopConfig", std::string());
  f.service->SetSendMessageCommandDelegate([](const std::string&, const std::any&) {
    throw std::runtime_error("bus handler failed");
  });
  f.service->SendMessageCommand("NewShopConfig", std::string());
  EXPECT_EQ(f.reporter->reports, std::vector<std::string>{"bus handler failed"});
  bool logged = false;
  for (const auto& line : f.log.log->lines) logged |= line.rfind("E RemoteService Exception bus handler failed\n", 0) == 0;
  EXPECT_TRUE(logged);

  // With the reporter failing as well, the log is the last resort: it gets message, second
  // argument and reason in one line, and nothing is thrown to the caller.
  f.reporter->fail = true;
  f.service->ReportException("boom", "at frame");
  EXPECT_TRUE(f.log.log->Has("E Failed to ReportException boom:at frame because trap service down"));
}

TEST(RemoteServiceLogoutTest, TheLogoutActionClearsTheSessionWhenAnswered) {
  ServiceFixture f;
  ASSERT_EQ(f.LoginWith(Answer(LoginResult())).code, 0);
  std::vector<int> codes;
  f.service->Logout([&](int code, const std::string&) { codes.push_back(code); });
  // The heartbeat of the connect travels on its own channel beside the logout.
  auto logoutRequest = [&]() -> int {
    for (size_t i = 0; i < f.http->requests.size(); ++i)
      if (f.http->requests[i].body.find("\"s_t\":\"LogoutRequest\"") != std::string::npos) return static_cast<int>(i);
    return -1;
  };
  // The logout leaves on some later tick, so this steps for up to 25 * 100 ms = 2.5 s and stops
  // once the request shows. The worker clock and the argument of Update move by the same amount,
  // to keep both views of time in step.
  for (int i = 0; i < 25 && logoutRequest() < 0; ++i) {
    f.workerClock->milliseconds += 100;
    f.service->Update(100);
  }
  const int logout = logoutRequest();
  // Index 0 is the login, so a valid logout is at 1 or later; the -1 of a failed search is caught
  // here before it is used as an index.
  ASSERT_GE(logout, 1);
  EXPECT_EQ(f.http->requests[logout].url, "https://game.test/action");
  f.http->Answer(logout, SdkTest::OkAnswer(1));
  // The outcome is read after one more tick, which gives the worker a turn to handle the answer.
  f.workerClock->milliseconds += 100;
  f.service->Update(100);
  EXPECT_EQ(codes, std::vector<int>{0});
  EXPECT_TRUE(f.log.log->Has("D Logout Done"));
  EXPECT_EQ(f.service->DataContext().SessionId, std::nullopt);
}

// Loads the local saves' stand-in: remembers what it was asked.
class RecordingOfflineLoader : public IRemoteServiceOfflinePlayerLoader {
 public:
  // The player data arrives as a reference to the caller's pointer, so a loader could replace the
  // object. This one keeps it as it is, which lets the test check that the session holds the same
  // object.
  void LoadOfflinePlayerData(std::shared_ptr<PlayerData>& playerData, const std::string& profileId,
                             const std::shared_ptr<IRandom>& random, const std::shared_ptr<WakeClient>&) override {
    asked = profileId;
    loaded = playerData;
    hadRandom = random != nullptr;
  }
  std::string asked;
  std::shared_ptr<PlayerData> loaded;
  bool hadRandom = false;
};

TEST(RemoteServiceOfflineTest, TheOfflineStartBuildsASessionFromTheLocalSaves) {
  ServiceFixture f;
  RecordingOfflineLoader loader;
  f.service->SetOfflineMode(true);
  f.service->LoginOffline(loader, kProfileId, "Ada", f.configs->collection, f.liveEvents->collection,
                          std::make_shared<PlayerPreferenceDTO>());
  RemoteServiceDataContext& data = f.service->DataContext();
  EXPECT_EQ(data.SessionId, "00000000-0000-0000-0000-000000000000");
  EXPECT_EQ(data.ProfileId, kProfileId);
  EXPECT_EQ(data.ProfileName, "Ada");
  EXPECT_EQ(loader.asked, kProfileId);
  // The generator must exist before the loader runs, since it is handed over as an argument.
  EXPECT_TRUE(loader.hadRandom);
  ASSERT_NE(data.GameWorld, nullptr);
  EXPECT_EQ(data.PlayerData(), loader.loaded);
  // No server answer supplies a time here, so the worker clock's seconds take its place.
  EXPECT_EQ(f.service->ActionTime().ServerTime(), f.workerClock->UnixSeconds());
  EXPECT_TRUE(f.service->OfflineMode());
  // The whole start works from local data: not one request reaches the transport.
  EXPECT_TRUE(f.http->requests.empty());
}

}  // namespace
