/*
 * Runs one transfer over HTTP or from a local file, chosen by the address, and feeds the chunks to
 * the handler. HTTP callbacks set the outcome and done themselves. A local read runs in a worker
 * job that leaves only localError behind, and isDone turns that into the outcome, so a caller must
 * keep polling isDone for a local read to finish.
 */
#include "resources/web/WebRequest.h"

#include <cstdio>
#include <mutex>
#include <vector>

#include "engine/io/DataFolders.h"
#include "engine/worker/WorkerPool.h"
#include "resources/paths/ContentPathGuard.h"

namespace Vantorel::Kelt::ResourceManagement {

namespace {

std::mutex g_clientMutex;
std::shared_ptr<engine::net::IHttpClient> g_client;

constexpr const char* WriteFailed = "Cannot write the download";

bool IsHttp(std::string_view url) { return url.starts_with("http://") || url.starts_with("https://"); }

}  // namespace

// The constructor is private, which rules out make_shared. The request must be held by a
// shared_ptr, since both transfer kinds take a reference from it.
std::shared_ptr<WebRequest> WebRequest::Get(std::string url, std::unique_ptr<DownloadHandler> handler) {
  return std::shared_ptr<WebRequest>(new WebRequest(std::move(url), std::move(handler)));
}

WebRequest::WebRequest(std::string url, std::unique_ptr<DownloadHandler> handler)
    : address(std::move(url)), handler(std::move(handler)) {}

WebRequest::~WebRequest() { Dispose(); }

void WebRequest::SetHttpClient(std::shared_ptr<engine::net::IHttpClient> client) {
  std::lock_guard<std::mutex> lock(g_clientMutex);
  g_client = std::move(client);
}

std::shared_ptr<engine::net::IHttpClient> WebRequest::HttpClient() {
  std::lock_guard<std::mutex> lock(g_clientMutex);
  return g_client;
}

void WebRequest::SendWebRequest() {
  if (sent) return;
  sent = true;
  if (IsHttp(address)) {
    SendHttp();
  } else {
    SendLocal();
  }
}

void WebRequest::Fail(std::string error) {
  networkError = true;
  errorText = std::move(error);
  done = true;
}

void WebRequest::SendHttp() {
  // Kept in the member so that a later abort reaches the client that issued requestId, even after
  // SetHttpClient has put another in place.
  client = HttpClient();
  if (!client) return Fail("No HTTP client is set");
  engine::net::HttpRequestInfo info;
  info.url = address;
  // Weak, so a pending transfer does not keep an abandoned request alive; callbacks that come
  // later find nothing and return.
  std::weak_ptr<WebRequest> weak = weak_from_this();
  engine::net::HttpCallbacks callbacks;
  callbacks.onData = [weak](std::string_view chunk) {
    auto self = weak.lock();
    if (!self || self->writeFailed || !self->handler) return;
    if (!self->handler->ReceiveData(reinterpret_cast<const uint8_t*>(chunk.data()),
                                    static_cast<int64_t>(chunk.size()))) {
      // Set before the abort so that further chunks are dropped and completion reports the write
      // error instead of the client's own result.
      self->writeFailed = true;
      self->client->Abort(self->requestId);
    }
  };
  callbacks.onContentLength = [weak](int64_t length) {
    if (auto self = weak.lock(); self && self->handler) self->handler->ReceiveContentLength(length);
  };
  callbacks.onComplete = [weak](const engine::net::HttpResult& result) {
    auto self = weak.lock();
    if (!self) return;
    // Marks the transfer as over, so Dispose does not abort it.
    self->requestId = 0;
    self->code = result.responseCode;
    self->networkError = result.isNetworkError || self->writeFailed;
    self->errorText = self->writeFailed ? WriteFailed : result.error;
    // The handler closes its file before done is set, so whoever sees done can open the file.
    if (self->handler) self->handler->CompleteContent();
    self->done = true;
  };
  requestId = client->Send(std::move(info), std::move(callbacks));
}

void WebRequest::SendLocal() {
  std::string path = address.starts_with("file://") ? address.substr(7) : address;
  auto resolved = ContentPathGuard::Inside(engine::DataFolders::ReadOnlyData(), path);
  if (!resolved) {
    ContentPathGuard::LogRefused("read-only data path", path);
    return Fail("Refused a path outside the read-only data folder: " + path);
  }
  // The job shares ownership, so the request and its handler outlive the read.
  auto self = shared_from_this();
  job = engine::WorkerPool::Shared().Submit([self, file = resolved->string()] {
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) {
      self->localError = "Cannot read " + file;
      return;
    }
    std::vector<uint8_t> chunk(64 * 1024);
    for (;;) {
      size_t n = std::fread(chunk.data(), 1, chunk.size(), in);
      // Zero means the end of the file or a read error; the ferror check after the loop tells them
      // apart.
      if (n == 0) break;
      if (self->handler && !self->handler->ReceiveData(chunk.data(), static_cast<int64_t>(n))) {
        self->localError = WriteFailed;
        break;
      }
    }
    if (self->localError.empty() && std::ferror(in)) self->localError = "Cannot read " + file;
    std::fclose(in);
    if (self->handler) self->handler->CompleteContent();
  });
}

bool WebRequest::isDone() {
  // localError belongs to the worker until the job is done, so it is read only after that.
  // Dropping the job also lets Dispose reach the handler again.
  if (!done && job && job->isDone()) {
    job.reset();
    if (!localError.empty()) {
      Fail(localError);
    } else {
      done = true;
    }
  }
  return done;
}

float WebRequest::downloadProgress() const {
  if (done) return 1.0f;
  // A local read shows 0 until it is done, because the worker is using the handler meanwhile.
  return handler && !job ? handler->GetProgress() : 0.0f;
}

void WebRequest::Dispose() {
  if (client && requestId != 0) {
    client->Abort(requestId);
    requestId = 0;
  }
  // A local read still running owns this request; it finishes first.
  if (handler && !job) handler->Dispose();
}

}  // namespace Vantorel::Kelt::ResourceManagement
