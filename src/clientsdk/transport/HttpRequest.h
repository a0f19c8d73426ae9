#pragma once
#include <memory>
#include <string>

#include "clientsdk/transport/HttpBinaryRequestCompleted.h"
#include "clientsdk/transport/HttpTextRequestCompleted.h"
#include "clientsdk/worker/SlowSpeedDetectorParams.h"
#include "foundation/base/OrderedMap.h"
#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::ClientSDK {

// One request for HttpClient. The caller keeps it and may poll its progress,
// which the download handler mirrors in while the body arrives. Not reused.
class HttpRequest {
 public:
  enum class MethodType : int32_t { GET = 0, POST = 1 };
  using HeaderMap = Kestrix::BaseGame::OrderedMap<std::string, std::string>;

  HttpRequest(std::string url, MethodType method, Kestrix::BaseGame::Nullable<std::string> rawData);

  // GET: the url and the query fields; POST: the url alone.
  std::string Url() const;
  const std::string& RelativeUrl() const { return url; }
  MethodType Method() const { return method; }
  // The body for POST, "" for GET.
  std::string RawData() const;

  // Replaces an existing key. A none value puts the key alone in the query.
  void AddField(const std::string& key, Kestrix::BaseGame::Nullable<std::string> value);
  // "" without fields, else "?k=v&k2" in insertion order; nothing is escaped.
  std::string GetFieldString() const;

  // 1 once completed; 0 while the length is unknown; else the received share.
  float GetDownloadProgress() const;

  int Timeout() const { return timeout; }
  void SetTimeout(int seconds) { timeout = seconds; }
  int NetworkMonitorAbortTimeOut() const { return networkMonitorAbortTimeOut; }
  void SetNetworkMonitorAbortTimeOut(int seconds) { networkMonitorAbortTimeOut = seconds; }
  bool AcceptGzipEncoding() const { return acceptGzipEncoding; }
  void SetAcceptGzipEncoding(bool value) { acceptGzipEncoding = value; }
  const Kestrix::BaseGame::Nullable<HeaderMap>& CustomHttpHeaders() const { return customHttpHeaders; }
  void SetCustomHttpHeaders(Kestrix::BaseGame::Nullable<HeaderMap> headers) { customHttpHeaders = std::move(headers); }
  const std::shared_ptr<SlowSpeedDetectorParams>& SlowSpeedDetectorConfig() const { return slowSpeedDetectorConfig; }
  void SetSlowSpeedDetectorConfig(std::shared_ptr<SlowSpeedDetectorParams> config) {
    slowSpeedDetectorConfig = std::move(config);
  }
  const HttpTextRequestCompleted& OnTextRequestCompleted() const { return onTextRequestCompleted; }
  void SetOnTextRequestCompleted(HttpTextRequestCompleted handler) { onTextRequestCompleted = std::move(handler); }
  const HttpBinaryRequestCompleted& OnBinaryRequestCompleted() const { return onBinaryRequestCompleted; }
  void SetOnBinaryRequestCompleted(HttpBinaryRequestCompleted handler) { onBinaryRequestCompleted = std::move(handler); }

  // Progress, written by the download handler.
  bool isCompleted = false;
  int downloadBytes = 0;
  int totalBytes = -1;

 private:
  std::string url;
  MethodType method;
  Kestrix::BaseGame::Nullable<std::string> rawData;
  Kestrix::BaseGame::OrderedMap<std::string, Kestrix::BaseGame::Nullable<std::string>> fields;
  int timeout = 0;
  int networkMonitorAbortTimeOut = 0;
  bool acceptGzipEncoding = false;
  Kestrix::BaseGame::Nullable<HeaderMap> customHttpHeaders;
  std::shared_ptr<SlowSpeedDetectorParams> slowSpeedDetectorConfig;
  HttpTextRequestCompleted onTextRequestCompleted;
  HttpBinaryRequestCompleted onBinaryRequestCompleted;
};

}  // namespace Kestrix::ClientSDK
