#pragma once
#include <cstdint>
#include <string>

#include "clientsdk/transport/HttpClient.h"
#include "clientsdk/transport/HttpRequestErrorCode.h"
#include "clientsdk/transport/IRemoteActionHttp.h"
#include "engine/core/Handle.h"

namespace Kestrix::ClientSDK {

// The remote service's transport over the scene's HttpClient.
class EngineRemoteActionHttp : public IRemoteActionHttp {
 public:
  // Keeps the HttpClient the scenes hold now (HttpClient::Instance()).
  EngineRemoteActionHttp();
  explicit EngineRemoteActionHttp(HttpClient* httpClient);

  void Get(const std::string& url, const RemoteServiceNetOptions& options, RemoteActionHttpCallback callback) override;
  void Post(const std::string& url, const std::string& body, const RemoteServiceNetOptions& options,
            RemoteActionHttpCallback callback) override;

  // The client protocol code of an HTTP outcome; 0 for NoError.
  static int32_t TranslateErrorCode(HttpRequestErrorCode errorCode);

  // Without an HttpClient a request is refused at once with this status.
  static constexpr int32_t NotSentStatus = -1;

 private:
  void Start(std::shared_ptr<HttpRequest> request, const RemoteServiceNetOptions& options,
             RemoteActionHttpCallback callback);

  engine::Handle<HttpClient> httpClient;
};

}  // namespace Kestrix::ClientSDK
