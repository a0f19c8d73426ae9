#pragma once
#include <functional>
#include <memory>
#include <string>

#include "clientsdk/service/EngineSingleton.h"
#include "clientsdk/startup/LogHelper.h"
#include "clientsdk/startup/RedirectionResult.h"
#include "engine/net/HttpResult.h"
#include "engine/net/IHttpClient.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "foundation/redirect/TargetServer.h"
#include "foundation/redirect/TargetServerResponse.h"
#include "foundation/redirect/TargetServerResponseDTO.h"

namespace Kestrix::ClientSDK {

// Asks the configured host which game server this client build should use.
// One component in the start scene; the scene may change the public fields.
// The engine HTTP client it is given is polled by the frame loop's owner.
class RedirectClient : public EngineSingleton<RedirectClient> {
 public:
  using RedirectCallback = std::function<void(const RedirectionResult& result)>;
  using TargetServerCallback =
      std::function<void(const Kestrix::BaseGame::Redirection::TargetServerResponse& response)>;
  using ParameterList = Kestrix::BaseGame::Nullable<
      std::vector<std::shared_ptr<Kestrix::BaseGame::Redirection::TargetServerParameterDTO>>>;

  static constexpr const char* PatchKey = "patch_url";
  static constexpr const char* BackupPatchKey = "patch_url2";
  static constexpr const char* OTAKey = "ota_url";

  explicit RedirectClient(std::shared_ptr<engine::net::IHttpClient> transport);

  // When false no query is sent and the host is used as it is.
  bool enableRedirection = true;
  int serverTimeOut = 60;
  // Where the query is posted; set before each query.
  std::string serverUrl;

  // The callback runs exactly once per query, on the main thread.
  engine::RoutineHandle CheckRedirect(const Kestrix::BaseGame::Redirection::TargetServer& query,
                                      RedirectCallback callback);
  void SetEnable(bool enable);

  engine::Routine SendTargetServerRequst(std::string content, RedirectCallback callback);
  engine::Routine InteralSendRequstRoutine(std::string url, std::string content, TargetServerCallback callback);

  // No network error, and a response code of 0 or 200.
  static bool IsSuccess(const engine::net::HttpResult& request);
  RedirectionResult AnalyzeTargetServerResponse(
      const Kestrix::BaseGame::Redirection::TargetServerResponse& response) const;
  void AnalyzeTargetServerResponse(const Kestrix::BaseGame::Redirection::TargetServerResponseDTO& dto,
                                   RedirectionResult& result) const;
  void ParseExtraParameters(const ParameterList& parameters, RedirectionResult& result) const;

 private:
  std::shared_ptr<engine::net::IHttpClient> transport;
  LogHelper log{"RedirectClient"};
};

}  // namespace Kestrix::ClientSDK
