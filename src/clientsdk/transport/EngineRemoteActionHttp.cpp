/*
 * Carries the remote service's Get and Post calls over HttpClient. Both build an HttpRequest and
 * meet in Start, which copies the options into it, hooks the callback to its text completion and
 * hands it to the client. The answer comes back through that completion, with the HTTP outcome
 * turned into a client protocol code by TranslateErrorCode.
 */
#include "clientsdk/transport/EngineRemoteActionHttp.h"

#include "foundation/errors/ClientActionProtocolExceptionCode.h"
#include "foundation/base/ShareLog.h"

namespace Kestrix::ClientSDK {

using Kestrix::BaseGame::ClientActionProtocolExceptionCode;

EngineRemoteActionHttp::EngineRemoteActionHttp() : httpClient(HttpClient::Instance()) {}

EngineRemoteActionHttp::EngineRemoteActionHttp(HttpClient* httpClient) : httpClient(httpClient) {}

// Only the kind of outcome survives here, not the server's response code: a 404 and a 500 both
// arrive as StatusError and leave as HTTPReponseStatusError.
int32_t EngineRemoteActionHttp::TranslateErrorCode(HttpRequestErrorCode errorCode) {
  switch (errorCode) {
    case HttpRequestErrorCode::NoError: return 0;
    case HttpRequestErrorCode::ConnectionFailed:
      return static_cast<int32_t>(ClientActionProtocolExceptionCode::HTTPConnectionFailed);
    case HttpRequestErrorCode::StatusError:
      return static_cast<int32_t>(ClientActionProtocolExceptionCode::HTTPReponseStatusError);
    case HttpRequestErrorCode::ReponseCorrupt:
      return static_cast<int32_t>(ClientActionProtocolExceptionCode::HTTPReponseCorrupt);
  }
  // Reached only by a value outside the four enumerators, such as a number cast to the enum.
  return static_cast<int32_t>(ClientActionProtocolExceptionCode::Unknow);
}

void EngineRemoteActionHttp::Get(const std::string& url, const RemoteServiceNetOptions& options,
                                 RemoteActionHttpCallback callback) {
  auto request = std::make_shared<HttpRequest>(url, HttpRequest::MethodType::GET, std::nullopt);
  // With no custom headers the request's header map stays none; Post stores the empty map instead.
  // RequestInternal adds no header in either case.
  if (!options.customHeaders.empty()) request->SetCustomHttpHeaders(options.customHeaders);
  Start(std::move(request), options, std::move(callback));
}

void EngineRemoteActionHttp::Post(const std::string& url, const std::string& body,
                                  const RemoteServiceNetOptions& options, RemoteActionHttpCallback callback) {
  auto request = std::make_shared<HttpRequest>(url, HttpRequest::MethodType::POST, body);
  request->SetCustomHttpHeaders(options.customHeaders);
  Start(std::move(request), options, std::move(callback));
}

void EngineRemoteActionHttp::Start(std::shared_ptr<HttpRequest> request, const RemoteServiceNetOptions& options,
                                   RemoteActionHttpCallback callback) {
  // The handle is asked anew for each request, and the null case is dealt with before the callback
  // is moved away below.
  HttpClient* client = httpClient.Get();
  if (client == nullptr) {
    // The callers wait for exactly one answer; without a client it comes now.
    Kestrix::BaseGame::ShareLog::Instance().Error("[EngineRemoteActionHttp] no HttpClient in the scene, url[" +
                                                  request->Url() + "] not sent");
    if (callback) callback(NotSentStatus, std::string("HttpClient is not available"), std::nullopt);
    return;
  }
  // The options must be in the request before StartRequest, because the client reads them when it
  // begins the request and passes them on by value.
  request->SetTimeout(options.timeout);
  request->SetNetworkMonitorAbortTimeOut(options.networkStatusMonitorAbortTimeout);
  request->SetAcceptGzipEncoding(options.acceptGzipEncoding);
  request->SetOnTextRequestCompleted(
      [callback = std::move(callback)](HttpRequestErrorCode errorCode,
                                       const Kestrix::BaseGame::Nullable<std::string>& errorMessage,
                                       const Kestrix::BaseGame::Nullable<std::string>& responseText) {
        if (callback) callback(TranslateErrorCode(errorCode), errorMessage, responseText);
      });
  client->StartRequest(std::move(request));
}

}  // namespace Kestrix::ClientSDK
