#pragma once
#include <functional>
#include <memory>
#include <thread>

#include "clientsdk/service/EngineSingleton.h"
#include "clientsdk/transport/HttpRequest.h"
#include "engine/net/IHttpClient.h"
#include "engine/routine/Routine.h"

namespace Kestrix::ClientSDK {

class EngineHttpDownloadHandler;

// The SDK's HTTP client: one component in the start scene, kept for the run.
// Each request runs as a routine over the engine's HTTP client, watched by a
// status monitor that aborts it after its abort time-out; gzip answers are
// unzipped here, never by the engine. The frame loop's owner polls the engine
// client once per frame.
class HttpClient : public EngineSingleton<HttpClient> {
 public:
  static constexpr float NETWORK_STATUS_MONITOR_SLEEP_TIME = 1.0f;

  explicit HttpClient(std::shared_ptr<engine::net::IHttpClient> transport);

  // Reads the request's time-outs, gzip flag and headers now. Every request
  // finishes by calling each of its completions exactly once.
  void StartRequest(std::shared_ptr<HttpRequest> request);

  // No network error, and response code 0 or 200.
  static bool IsSuccess(const engine::net::HttpResult& result);
  // The engine never unzips; this client does.
  static bool IsInternalGZipDecompressSupport() { return false; }

  // Called before every successful completion.
  std::function<void()> OnRequestSuccess;
  void ResetDelegates() { OnRequestSuccess = nullptr; }

 protected:
  void OnEngineAwake() override;

 private:
  struct Exchange;

  void Begin(std::shared_ptr<HttpRequest> request);
  engine::Routine RequestInternal(std::shared_ptr<HttpRequest> req, int timeout, int networkMonitorAbortTimeOut,
                                  bool acceptGzipEncoding,
                                  Kestrix::BaseGame::Nullable<HttpRequest::HeaderMap> customHeaders,
                                  std::shared_ptr<bool> started);
  engine::Routine NetWorkStatusMonitor(std::shared_ptr<Exchange> exchange, int abortTimeOut,
                                       std::shared_ptr<SlowSpeedDetectorParams> slowSpeedDetectorConfig);
  void OnRequestInternalSuccess(const HttpRequest& req, const EngineHttpDownloadHandler& handler,
                                const engine::net::HttpResult& result);
  static void OnRequestInternalFailed(const HttpRequest& req, const engine::net::HttpResult& result);
  // A request that could not be sent still ends once, as a failure.
  static void FailUnsent(const HttpRequest& req, const std::string& why);

  std::shared_ptr<engine::net::IHttpClient> transport;
  std::thread::id mainThread;
};

}  // namespace Kestrix::ClientSDK
