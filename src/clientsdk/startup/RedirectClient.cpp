/*
 * Posts a client build's details as JSON to serverUrl and turns the answer into one
 * RedirectionResult for the caller's callback. CheckRedirect starts an outer routine, which starts
 * an inner one for the HTTP exchange; they share a flag on the heap, and the outer one ends once
 * that flag is set. A host that can't be reached and an answer that can't be read or used both
 * reach the callback as an ErrorCode with whatever message is known. serverUrl and serverTimeOut
 * are read from the fields while the routines run, so they must be set before the query starts.
 */
#include "clientsdk/startup/RedirectClient.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

#include "engine/routine/Waits.h"
#include "foundation/errors/ExtenedServiceExceptionCode.h"
#include "foundation/redirect/TargetServerResponseStatus.h"

namespace Kestrix::ClientSDK {

using Kestrix::BaseGame::ExtenedServiceExceptionCode;
using Kestrix::BaseGame::Redirection::TargetServer;
using Kestrix::BaseGame::Redirection::TargetServerResponse;
using Kestrix::BaseGame::Redirection::TargetServerResponseDTO;
using Kestrix::BaseGame::Redirection::TargetServerResponseStatus;

namespace {

// Lets nullable answer fields be logged and copied without a check at each use. The reference
// points into the argument or at the shared empty string, so it is good only while the argument
// lives.
const std::string& Text(const Kestrix::BaseGame::Nullable<std::string>& value) {
  static const std::string empty;
  return value ? *value : empty;
}

constexpr int32_t kUnknownError = static_cast<int32_t>(ExtenedServiceExceptionCode::Unkonwn);

}  // namespace

RedirectClient::RedirectClient(std::shared_ptr<engine::net::IHttpClient> transport)
    : transport(std::move(transport)) {}

engine::RoutineHandle RedirectClient::CheckRedirect(const TargetServer& query, RedirectCallback callback) {
  log.Log("RedirectClient StartChecking " + Text(query.GameMainVersion) + ":" + Text(query.GameBuildId));
  return StartRoutine(SendTargetServerRequst(query.ToJson(), std::move(callback)));
}

void RedirectClient::SetEnable(bool enable) {
  log.Log(std::string("RedirectClient SetEnable => ") + (enable ? "True" : "False"));
  enableRedirection = enable;
}

// Parameters are taken by value because a routine outlives the call that created it. The flag is
// shared rather than local since the lambda is held by the inner routine. It is raised before the
// analysis, and the callback runs in that same call, so the outer routine sees it set only after
// control returns to the frame loop.
engine::Routine RedirectClient::SendTargetServerRequst(std::string content, RedirectCallback callback) {
  auto answered = std::make_shared<bool>(false);
  StartRoutine(InteralSendRequstRoutine(serverUrl, std::move(content),
                                        [this, answered, callback](const TargetServerResponse& response) {
                                          log.Log("RedirectClient request routine finished");
                                          *answered = true;
                                          RedirectionResult result = AnalyzeTargetServerResponse(response);
                                          if (callback) callback(result);
                                        }));
  while (!*answered) co_await engine::NextFrame{};
}

// Each path below runs the callback once and then ends; a second call would report the same query
// twice.
engine::Routine RedirectClient::InteralSendRequstRoutine(std::string url, std::string content,
                                                         TargetServerCallback callback) {
  // The completion handler holds its own reference to this slot, so a late completion still writes
  // to live memory even if the routine is gone. An empty optional means no answer yet; one filled
  // during Send skips the waiting loop altogether.
  auto outcome = std::make_shared<std::optional<engine::net::HttpResult>>();
  if (transport) {
    engine::net::HttpRequestInfo info;
    info.method = engine::net::HttpMethod::Post;
    info.url = std::move(url);
    info.body = std::move(content);
    info.contentType = "application/json";
    info.timeoutSeconds = serverTimeOut;
    engine::net::HttpCallbacks callbacks;
    callbacks.onComplete = [outcome](const engine::net::HttpResult& result) { *outcome = result; };
    transport->Send(std::move(info), std::move(callbacks));
  } else {
    // A scene without a transport still ends its query, as a network failure.
    engine::net::HttpResult result;
    result.isNetworkError = true;
    result.error = "no HTTP client";
    *outcome = std::move(result);
  }
  while (!outcome->has_value()) co_await engine::NextFrame{};
  const engine::net::HttpResult& request = **outcome;

  // Stands in for the server's answer on the failure paths and never gets a Result. A network
  // error with response code 0 therefore still ends as kUnknownError in
  // AnalyzeTargetServerResponse, while an HTTP 500 keeps 500 as its ErrorCode.
  TargetServerResponse response;
  if (request.isNetworkError) {
    log.Error("RedirectClient Send redirection request failed! network error : " + request.error);
  }
  if (IsSuccess(request)) {
    std::shared_ptr<TargetServerResponse> read;
    try {
      read = TargetServerResponse::FromJson(request.body);
    } catch (const std::exception& e) {
      // A body that is not a redirect answer ends the lookup as a failure, so it is retried.
      log.Error(std::string("RedirectClient redirection answer is not readable: ") + e.what());
      response.ErrorCode = kUnknownError;
      response.ErrorMessage = std::string("Redirection answer is not readable: ") + e.what();
      callback(response);
      co_return;
    }
    // FromJson can also yield no object without throwing. With status 200 the ErrorCode then
    // becomes 200, which the analysis treats as an error because it is not 0.
    if (read) {
      callback(*read);
      co_return;
    }
    response.ErrorCode = static_cast<int32_t>(request.responseCode);
    response.ErrorMessage = request.error;
    callback(response);
    co_return;
  }
  log.Error("RedirectClient Send redirection request failed! error :  error: [" + request.error +
            "], responseCode: [" + std::to_string(request.responseCode) + "].");
  response.ErrorCode = static_cast<int32_t>(request.responseCode);
  response.ErrorMessage = request.error;
  callback(response);
}

// Other 2xx codes count as failures too: a 204 is reported with ErrorCode 204 and its body is not
// parsed.
bool RedirectClient::IsSuccess(const engine::net::HttpResult& request) {
  return !request.isNetworkError && (request.responseCode == 0 || request.responseCode == 200);
}

// The error code is checked before Result, so a Result sent along with an error is ignored. An
// answer with neither an error nor a Result ends as kUnknownError.
RedirectionResult RedirectClient::AnalyzeTargetServerResponse(const TargetServerResponse& response) const {
  RedirectionResult result;
  result.ErrorCode = response.ErrorCode;
  result.ErrorMessage = Text(response.ErrorMessage);
  if (result.ErrorCode != 0) {
    log.Error("TargetServerResponse with error:" + std::to_string(result.ErrorCode) + "-" + result.ErrorMessage);
    return result;
  }
  if (response.Result) {
    // The overload throws when a required redirect has no address. Fields it wrote before that,
    // such as StatusCode and the patch id, stay in the result, so callers must look at ErrorCode
    // first.
    try {
      AnalyzeTargetServerResponse(*response.Result, result);
    } catch (const std::exception& e) {
      log.Error(e.what());
      result.ErrorCode = kUnknownError;
      result.ErrorMessage = e.what();
    }
    return result;
  }
  log.Error("TargetServerResponse is null");
  result.ErrorCode = kUnknownError;
  return result;
}

void RedirectClient::AnalyzeTargetServerResponse(const TargetServerResponseDTO& dto, RedirectionResult& result) const {
  result.Extra().TargetPatchId = Text(dto.TargetPatchId);
  result.Extra().TargetPatchSignature = Text(dto.TargetPatchSignature);
  // Stored before the switch so that a status without a case still reaches the caller as a number,
  // with ResponseStatus left empty.
  result.StatusCode = dto.Status;

  log.Log("Status:" + std::to_string(dto.Status));
  log.Log("RedirectServerName:" + Text(dto.RedirectServerName));
  log.Log("TargetServerUrl:" + Text(dto.TargetServerUrl));
  log.Log("TargetPatchId:" + Text(dto.TargetPatchId));
  log.Log("TargetPatchSignature:" + Text(dto.TargetPatchSignature));
  if (dto.Parameters) {
    for (const auto& parameter : *dto.Parameters) {
      if (parameter) log.Log(Text(parameter->Key) + ":" + Text(parameter->Value));
    }
  }

  const std::string& url = Text(dto.TargetServerUrl);
  switch (dto.Status) {
    // An address is optional here: without one GameServerUrl stays empty. RequireRedirect makes no
    // sense without a target, so there an empty address is an error.
    case TargetServerResponseStatus::Ok:
      result.ResponseStatus = "Ok";
      if (!url.empty()) {
        log.Log("Final Game Server Url will be set to:" + url);
        result.GameServerUrl = url;
      }
      break;
    case TargetServerResponseStatus::Disabled:
      result.ResponseStatus = "Disabled";
      log.Log("Redirection Disabled");
      break;
    case TargetServerResponseStatus::RequireRedirect:
      result.ResponseStatus = "RequireRedirect";
      if (url.empty()) throw std::runtime_error("Can't resolve server address!");
      log.Log("New Server Url will be set to:" + url);
      result.GameServerUrl = url;
      break;
    case TargetServerResponseStatus::RedirectMissed:
      result.ResponseStatus = "RedirectMissed";
      log.Log("Redirection Missed");
      break;
    case TargetServerResponseStatus::RequireAppStoreUpgrade:
      result.ResponseStatus = "Upgrade";
      log.Warn("Upgrade app!");
      break;
    default:
      break;
  }
  ParseExtraParameters(dto.Parameters, result);
}

// Keys are matched exactly, including case, and unknown ones are skipped. If a key occurs twice
// the later entry wins, and a null value writes an empty string over an earlier one.
void RedirectClient::ParseExtraParameters(const ParameterList& parameters, RedirectionResult& result) const {
  if (parameters) {
    for (const auto& parameter : *parameters) {
      if (!parameter || !parameter->Key) continue;
      const std::string& key = *parameter->Key;
      if (key == PatchKey)
        result.Extra().PatchServerUrl = Text(parameter->Value);
      else if (key == BackupPatchKey)
        result.Extra().FallbackPatchServerUrl = Text(parameter->Value);
      else if (key == OTAKey)
        result.Extra().OTAServerUrl = Text(parameter->Value);
    }
  }
  log.Log("Patch Url will be set to:" + result.Extra().PatchServerUrl);
  log.Log("Patch Fallback Url will be set to::" + result.Extra().FallbackPatchServerUrl);
  log.Log("OTA Url will be set to:" + result.Extra().OTAServerUrl);
}

}  // namespace Kestrix::ClientSDK
