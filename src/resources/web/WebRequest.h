#pragma once
#include <memory>
#include <string>

#include "engine/net/IHttpClient.h"
#include "engine/worker/WorkerJob.h"
#include "resources/web/DownloadHandler.h"

namespace Vantorel::Kelt::ResourceManagement {

// One GET whose body goes to a download handler. An http(s) address goes
// through the engine's HTTP client (set once at start-up); anything else is a
// file inside the read-only data folder, read on a worker thread, answering
// code 0. A file that is missing or lies outside that folder is a network error.
// Used on the main thread.
class WebRequest : public std::enable_shared_from_this<WebRequest> {
 public:
  static std::shared_ptr<WebRequest> Get(std::string url, std::unique_ptr<DownloadHandler> handler);
  ~WebRequest();

  const std::string& url() const { return address; }
  DownloadHandler* downloadHandler() const { return handler.get(); }

  // Starts the transfer; once only.
  void SendWebRequest();
  bool isDone();
  bool isNetworkError() const { return networkError; }
  long responseCode() const { return code; }
  // Empty on success.
  const std::string& error() const { return errorText; }
  float downloadProgress() const;
  // Stops an HTTP transfer still running and releases the handler's file.
  void Dispose();

  static void SetHttpClient(std::shared_ptr<engine::net::IHttpClient> client);
  static std::shared_ptr<engine::net::IHttpClient> HttpClient();

 private:
  WebRequest(std::string url, std::unique_ptr<DownloadHandler> handler);
  void SendHttp();
  void SendLocal();
  void Fail(std::string error);

  std::string address;
  std::unique_ptr<DownloadHandler> handler;
  bool sent = false;
  bool done = false;
  bool networkError = false;
  long code = 0;
  std::string errorText;
  // HTTP transfers.
  std::shared_ptr<engine::net::IHttpClient> client;
  engine::net::HttpRequestId requestId = 0;
  bool writeFailed = false;
  // Local reads: the worker's job and what it found.
  std::shared_ptr<engine::WorkerJob> job;
  std::string localError;
};

}  // namespace Vantorel::Kelt::ResourceManagement
