// The local game server's request handling in process, with the game's
// rules and shipped configuration. The first byte picks the route, the rest
// is the body; login and batch bodies are signed as a client signs them, and
// batches go to a session opened at start, so the fuzzer reaches the replay.
// Every body gets an answer (never an exception), and the client can read
// every login and batch answer.
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "engine/json/JsonTokenReader.h"
#include "foundation/actions/RunActionResponseDTO.h"
#include "foundation/base/DeploymentSettings.h"
#include "foundation/login/LoginResponseDTO.h"
#include "foundation/records/SerializableDataLibrary.h"
#include "RecordTextFuzz.h"
#include "server/GameRules.h"
#include "server/PlayerService.h"
#include "server/RequestAuth.h"

using Kestrix::BaseGame::RunActionResponseDTO;
using LnF::Server::PlayerService;
using LnF::Server::RequestAuth;
using LnF::Server::RequestHeaders;

namespace {

struct Server {
  std::unique_ptr<PlayerService> service;
  std::string salt;
  std::string sessionId;
  std::string loginToken;
};

std::shared_ptr<RunActionResponseDTO> ReadAnswer(const std::string& answer) {
  auto record = lnf_fuzz::ReadRecordText(answer, typeid(RunActionResponseDTO));
  auto reply = std::dynamic_pointer_cast<RunActionResponseDTO>(record);
  if (!reply) lnf_fuzz::Fail("the client cannot read the answer", answer);
  return reply;
}

RequestHeaders Signed(const Server& s, const std::string& body) {
  RequestHeaders headers;
  headers.channel = "OrderPlayer";
  headers.signature = RequestAuth::Sign(body, s.salt);
  return headers;
}

Server& Instance() {
  static Server s = [] {
    lnf_fuzz::Prepare();
    LnF::Server::GameRules::Install();
    LnF::Server::ServerOptions options;
    options.dataDir = lnf_fuzz::Scratch() / "server";
    options.settings = Kestrix::BaseGame::DeploymentSettings::Current();
    options.configDocument = lnf_fuzz::SourcePath("content/GameConfig/config_all.json");
    options.clock = [] { return int64_t{1700000000}; };
    Server made;
    made.service = std::make_unique<PlayerService>(options);
    made.salt = options.settings->RequestSalt();
    const std::string key = options.settings->DeviceIdKey();
    made.loginToken = RequestAuth::MakeLoginToken(6, "fuzz-login", key);

    // The session the batches go to; fuzzed logins use another device, so
    // they never replace it.
    const std::string body = R"x({"s_t":"LoginRequest","client_version":"1.0.0 (1)","time_zone":"Asia/Shanghai"})x";
    RequestHeaders headers = Signed(made, body);
    headers.loginToken = RequestAuth::MakeLoginToken(6, "fuzz-batches", key);
    auto reply = ReadAnswer(made.service->Login(body, headers));
    std::shared_ptr<Kestrix::BaseGame::LoginResponseDTO> login;
    if (reply->Data && reply->Data->Responses && !reply->Data->Responses->empty() && reply->Data->Responses->front())
      login = std::dynamic_pointer_cast<Kestrix::BaseGame::LoginResponseDTO>(reply->Data->Responses->front()->Result);
    if (!login || !login->SessionId) lnf_fuzz::Fail("the start-up login failed");
    made.sessionId = *login->SessionId;
    return made;
  }();
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Server& s = Instance();
  if (size == 0) return 0;
  const std::string body(lnf_fuzz::Text(data + 1, size - 1));
  const int route = data[0] % 4;
  switch (route) {
    case 0: {
      RequestHeaders headers = Signed(s, body);
      headers.loginToken = s.loginToken;
      ReadAnswer(s.service->Login(body, headers));
      break;
    }
    case 1: {
      RequestHeaders headers = Signed(s, body);
      headers.sessionId = s.sessionId;
      ReadAnswer(s.service->RunActions(body, headers));
      break;
    }
    case 2:
      s.service->TargetServer(body);
      break;
    case 3:
      s.service->RecordTrap(body);
      break;
  }
  return 0;
}
