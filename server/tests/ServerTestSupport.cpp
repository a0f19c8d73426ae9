/*
 * Runs a tiny wallet game on a real server and gives tests a signing HTTP client and a disposable
 * fixture around it. The fixture installs the factory, builds the server over a fresh folder and
 * starts it; a login then creates a wallet through the factory, and a posted batch reaches the
 * handlers, which change the wallet with draws from the session's generator. Client and server
 * take their keys from the same settings object, so signatures agree. The factory and the record
 * library are process-wide, so the library has to exist before records are turned into text, and
 * two fixtures must not live at once.
 */
#include "ServerTestSupport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "foundation/actions/ActionAttribute.h"
#include "foundation/replay/ActorActionHandleRegistration.h"
#include "foundation/errors/BaseActionException.h"
#include "foundation/config/GameConfigAttribute.h"
#include "foundation/config/GameConfigCollection.h"
#include "foundation/config/GameConfigItemAttribute.h"
#include "foundation/replay/HandlerContext.h"
#include "foundation/base/IRandom.h"
#include "foundation/world/InvalidPlayerDataProxyTypeException.h"
#include "foundation/login/LoginRequest.h"
#include "foundation/world/PlayerData.h"
#include "foundation/actions/RunActionParamDTO.h"
#include "foundation/records/SerializableDataLibrary.h"
#include "foundation/records/SerializableDataRegistration.h"
#include "server/RequestAuth.h"

using namespace Kestrix::BaseGame;

// The quoted names are the keys of the record's text form, so lastTime appears there as last_time;
// a new field of the struct needs its own line here.
KX_RECORD(server_test::Wallet) {
  c.Base<GameData>();
  c.Attribute(SerializableDataClassAttribute("ServerTestWallet"));
  KX_FIELD("coins", coins);
  KX_FIELD("draws", draws);
  KX_FIELD("last_time", lastTime);
}
KX_RECORD(server_test::TestRulesConfig) {
  c.Base<GameConfigBase>();
  // InitNewPlayerData asks for the configuration by this same name, so change both together.
  c.Attribute(GameConfigAttribute("TestRules"));
  KX_FIELD_ATTR(GameConfigItemAttribute("startCoins"), startCoins);
}
KX_RECORD(server_test::EarnCoins) {
  c.Base<ReplayAction>();
  c.Attribute(ActionAttribute(ActionChannel::PlayerAsyncReplay));
  KX_FIELD("amount", amount);
}
KX_RECORD(server_test::BreakWallet) {
  c.Base<ReplayAction>();
  c.Attribute(ActionAttribute(ActionChannel::PlayerAsyncReplay));
}

namespace LnF::ServerTest {

class EarnCoinsHandler final {
 public:
  // Takes one draw from 0 to 99 and adds it with the amount: 100 coins, an amount of 5 and a draw
  // of 42 leave 147. The draw is also appended to the wallet, so a test can replay the seed and
  // see which draws were used, and in what order. Taking a second draw here would shift the later
  // ones and break those comparisons.
  static void PreHandle(BaseHandlerContext& base, ReplayAction& replay) {
    auto& context = static_cast<HandlerContext&>(base);
    // The cast is unchecked; it holds because the registration below ties this handler to
    // EarnCoins.
    auto& action = static_cast<server_test::EarnCoins&>(replay);
    auto proxy = context.PlayerData()->GetDataProxy<server_test::WalletProxy>("Wallet");
    int32_t draw = context.Random->Next(100);
    proxy->wallet->coins += action.amount + draw;
    proxy->wallet->draws->push_back(draw);
    proxy->wallet->lastTime = context.ActionTime;
    proxy->Save();
  }
};

class BreakWalletHandler final {
 public:
  static void PreHandle(BaseHandlerContext& base, ReplayAction&) {
    auto& context = static_cast<HandlerContext&>(base);
    auto proxy = context.PlayerData()->GetDataProxy<server_test::WalletProxy>("Wallet");
    // A value no normal play gives, so it stands out if the failed action's change reaches the
    // store. There is no Save before the throw.
    proxy->wallet->coins = -999;
    // Moves the generator as well, so at the throw both the wallet and the random state differ
    // from what they were before the action.
    context.Random->Next();
    throw BaseActionException(0x100002, "Lack of Energy to get next dialogue");
  }
};

}  // namespace LnF::ServerTest

KX_ACTION_HANDLER(LnF::ServerTest::EarnCoinsHandler) {
  h.Attribute(ActorActionHandleClassAttribute(typeid(server_test::EarnCoins)));
  KX_HANDLE_METHOD(PreHandle, ReplayActionPreHandleAttribute());
}
KX_ACTION_HANDLER(LnF::ServerTest::BreakWalletHandler) {
  h.Attribute(ActorActionHandleClassAttribute(typeid(server_test::BreakWallet)));
  KX_HANDLE_METHOD(PreHandle, ReplayActionPreHandleAttribute());
}

namespace server_test {

// Accepts the one name that GetProxyTypes lists; a new proxy type has to be added in both places,
// or asking for it throws.
std::shared_ptr<DataProxy> WalletFactory::CreateProxy(const std::string& type) {
  if (type == "Wallet") return std::make_shared<WalletProxy>();
  throw InvalidPlayerDataProxyTypeException(type);
}

// The starting coins come from the TestRules configuration, which must therefore be in the
// server's configuration document. The generator passed in is left unused, so creating a wallet
// costs no draw.
void WalletFactory::InitNewPlayerData(const std::string&, PlayerData& playerData,
                                      const std::shared_ptr<GameConfigCollection>& configs,
                                      const std::shared_ptr<IRandom>&, int64_t actionTime,
                                      const std::shared_ptr<WakeClient>&) {
  auto proxy = playerData.GetDataProxy<WalletProxy>("Wallet");
  proxy->wallet->coins = configs->GetConfig<TestRulesConfig>("TestRules")->startCoins;
  proxy->wallet->lastTime = actionTime;
  playerData.Save();
}

// Returns the exact bytes and throws if the file cannot be opened. An empty file gives an empty
// string: copying nothing only marks the string stream as failed, and its text can still be taken.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::shared_ptr<const DeploymentSettings> Settings() {
  // Loaded on the first call and shared from then on. If loading throws, the static stays unset
  // and the next call tries again.
  static const auto settings = std::make_shared<const DeploymentSettings>(DeploymentSettings::LoadFromFile(
      std::filesystem::path(LNF_SOURCE_DIR) / "content" / "settings" / "deployment.json"));
  return settings;
}

std::filesystem::path NewDataDir() {
  // In memory where the system has such a folder: the tests that time a login
  // beside hostile clients time the server, not a disk that other builds keep busy.
  static const std::filesystem::path root = [] {
    std::error_code ec;
    const std::filesystem::path shm = "/dev/shm";
    // The error_code overload turns a missing folder into false instead of an exception, which
    // leads to the system's temporary folder.
    return std::filesystem::is_directory(shm, ec) && access(shm.c_str(), W_OK) == 0
               ? shm
               : std::filesystem::temp_directory_path();
  }();
  std::random_device device;
  // Two random numbers keep test processes running side by side out of each other's folders. The
  // caller removes the folder.
  auto dir = root / ("lnf-server-test-" + std::to_string(device()) + "-" + std::to_string(device()));
  std::filesystem::create_directories(dir);
  return dir;
}

// A record that produces no text comes back as an empty string, not as an error.
std::string Text(const SerializableDataBase& record) {
  Nullable<std::string> text;
  SerializableDataLibrary::Instance()->SerializeToJsonString(&record, text);
  return text.value_or("");
}

std::shared_ptr<EarnCoins> Earn(int32_t amount) {
  auto action = std::make_shared<EarnCoins>();
  action->amount = amount;
  return action;
}

WireClient::WireClient(int port, std::string salt) : http("127.0.0.1", port), salt(std::move(salt)) {
  // A server that does not answer within ten seconds gives a failed result, so a test does not
  // hang.
  http.set_read_timeout(10, 0);
}

httplib::Result WireClient::Post(const std::string& path, const std::string& body, httplib::Headers headers) {
  return http.Post(path.c_str(), headers, body, "application/json");
}

httplib::Headers WireClient::LoginHeaders(const std::string& body, const std::string& token) const {
  return {{"s-sid", ""}, {"s-chn", "OrderPlayer"}, {"s-ltoken2", token}, {"s-sig", LnF::Server::RequestAuth::Sign(body, salt)}};
}

// Serializes the request once and signs and posts that same string, since the signature covers the
// exact body. After a transport failure or a status other than 200 the reply is null and the code
// is still 0, so check reply or login before trusting a code of 0.
Login WireClient::LoginAs(const std::string& deviceId, int32_t platform,
                          Nullable<std::vector<std::shared_ptr<GameConfigSignature>>> hashes) {
  auto request = std::make_shared<LoginRequest>();
  request->ClientVersion = "1.0.0 (1)";
  request->TimeZone = "Asia/Shanghai";
  request->ConfigHashes = std::move(hashes);
  Nullable<std::string> body;
  SerializableDataLibrary::Instance()->SerializeToJsonStringAuto(request, body);
  auto result = Post("/login2", *body,
                     LoginHeaders(*body, LnF::Server::RequestAuth::MakeLoginToken(platform, deviceId, Settings()->DeviceIdKey())));
  Login login;
  if (!result || result->status != 200) return login;
  login.reply = SerializableDataLibrary::Instance()->SerializeFromJsonString<RunActionResponseDTO>(result->body);
  if (!login.reply) return login;
  login.code = login.reply->ErrorCode;
  if (login.reply->Data && login.reply->Data->Responses && !login.reply->Data->Responses->empty())
    login.login = std::dynamic_pointer_cast<LoginResponseDTO>(login.reply->Data->Responses->front()->Result);
  return login;
}

std::string WireClient::BatchBody(const std::string& sessionId, const std::vector<Item>& items) const {
  RunActionParamDTO batch;
  batch.SessionId = sessionId;
  // Makes the list present even when there are no items, so an empty batch carries an empty list
  // and not a null one.
  batch.Actions.emplace();
  for (const auto& item : items) {
    auto actionItem = std::make_shared<ActionItem>();
    actionItem->Action = item.action;
    // Time and sequence go out as given, unchecked, so a test can repeat or skip numbers on
    // purpose.
    actionItem->Time = item.time;
    actionItem->SequenceId = item.sequence;
    batch.Actions->push_back(actionItem);
  }
  return Text(batch);
}

httplib::Headers WireClient::BatchHeaders(const std::string& body, const std::string& sessionId,
                                          const std::string& channel) const {
  return {{"s-sid", sessionId}, {"s-chn", channel}, {"s-sig", LnF::Server::RequestAuth::Sign(body, salt)}};
}

// A failed connection, a status other than 200 and a body that does not parse all come back as
// null; use Post to tell them apart.
std::shared_ptr<RunActionResponseDTO> WireClient::Send(const std::string& sessionId, const std::vector<Item>& items,
                                                       const std::string& channel) {
  std::string body = BatchBody(sessionId, items);
  auto result = Post("/action", body, BatchHeaders(body, sessionId, channel));
  if (!result || result->status != 200) return nullptr;
  try {
    return SerializableDataLibrary::Instance()->SerializeFromJsonString<RunActionResponseDTO>(result->body);
  } catch (const std::exception&) {
    return nullptr;
  }
}

// Codes keep the order of the responses, and a null entry counts as -1: a success followed by a
// null gives 0, -1. A reply without data gives an empty list.
std::vector<int32_t> WireClient::Codes(const RunActionResponseDTO& reply) {
  std::vector<int32_t> codes;
  if (reply.Data && reply.Data->Responses)
    for (const auto& r : *reply.Data->Responses) codes.push_back(r ? r->ErrorCode : -1);
  return codes;
}

ServerFixture::ServerFixture()
    : ServerFixture(std::filesystem::path(LNF_TEST_DATA_DIR) / "test_config.json", std::make_shared<WalletFactory>()) {}

ServerFixture::ServerFixture(std::filesystem::path document, std::shared_ptr<PlayerDataFactory> factory,
                             std::function<int64_t()> serverClock)
    : dataDir(NewDataDir()), configDocument(std::move(document)), clock(std::move(serverClock)) {
  if (!SerializableDataLibrary::Instance()) SerializableDataLibrary::CreateInsance();
  // Installed before the server is built, so the factory is in place when the first request needs
  // player data.
  PlayerDataFactory::SetInstance(std::move(factory));
  server = std::make_unique<LnF::Server::GameServer>(Options());
  server->Start();
}

ServerFixture::ServerFixture(std::function<void(LnF::Server::ServerOptions&)> tuneOptions)
    : dataDir(NewDataDir()),
      configDocument(std::filesystem::path(LNF_TEST_DATA_DIR) / "test_config.json"),
      tune(std::move(tuneOptions)) {
  if (!SerializableDataLibrary::Instance()) SerializableDataLibrary::CreateInsance();
  PlayerDataFactory::SetInstance(std::make_shared<WalletFactory>());
  server = std::make_unique<LnF::Server::GameServer>(Options());
  server->Start();
}

// The server goes first, because it may still use the factory and the folder while it runs. The
// error_code keeps a failed removal from throwing out of the destructor.
ServerFixture::~ServerFixture() {
  server.reset();
  PlayerDataFactory::SetInstance(nullptr);
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
}

LnF::Server::ServerOptions ServerFixture::Options() const {
  LnF::Server::ServerOptions options;
  options.dataDir = dataDir;
  options.settings = Settings();
  options.configDocument = configDocument;
  // The lambda reads now at each call, so a test moves the running server's time by assigning to
  // it. It holds this, so the fixture must outlive the server.
  options.clock = clock ? clock : std::function<int64_t()>([this] { return now; });
  // Runs last, so it can override the values set above. Restart builds the options anew, so tune
  // runs again and must bear repeating.
  if (tune) tune(options);
  return options;
}

void ServerFixture::Restart() {
  // Destroys the old server before the new one is built; assigning directly would have both open
  // on the same folder for a while. Clients made earlier keep their old port, so take a new one
  // from Client().
  server.reset();
  server = std::make_unique<LnF::Server::GameServer>(Options());
  server->Start();
}

std::string ServerFixture::StoredText(const std::string& profileId) const {
  // The record file with its journal replayed, without the count of rewrites.
  auto stored = server->Service().Store().ReadStored(profileId);
  // Lets texts taken before and after a journal rewrite compare equal when nothing else changed.
  stored->journalGeneration = 0;
  return LnF::Server::ProfileStore::Serialize(*stored);
}

// Null when the profile, its game data or the Wallet entry is absent, or when the entry is of
// another type.
std::shared_ptr<Wallet> ServerFixture::StoredWallet(const std::string& profileId) const {
  auto profile = server->Service().Profile(profileId);
  if (!profile || !profile->gameData || !profile->gameData->gameDataList) return nullptr;
  auto* found = profile->gameData->gameDataList->Find("Wallet");
  return found ? std::dynamic_pointer_cast<Wallet>(*found) : nullptr;
}

}  // namespace server_test
