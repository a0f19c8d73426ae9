/*
 * Runs HTTP requests as routines on the main thread and reports each outcome to the request's
 * completions. StartRequest moves a call from another thread to the main one, then Begin starts
 * RequestInternal, which sends the request and waits until the engine's completion callback marks
 * the shared Exchange as done. NetWorkStatusMonitor runs beside it, aborting a request that takes
 * too long and warning of slow transfers. The result then goes to the success or the failure
 * handler, while a request that never got as far as sending ends in FailUnsent.
 */
#include "clientsdk/transport/HttpClient.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "clientsdk/transport/EngineHttpDownloadHandler.h"
#include "clientsdk/transport/HttpLogText.h"
#include "engine/device/Log.h"
#include "engine/routine/MainThread.h"
#include "engine/routine/Waits.h"
#include "engine/time/Time.h"

namespace Kestrix::ClientSDK {

using engine::Log;
using engine::net::HttpResult;
using Kestrix::BaseGame::Nullable;

namespace {

const char* BoolText(bool value) { return value ? "True" : "False"; }

// Shortest text that reads back as the same float: 120, 0.5.
std::string FloatText(float value) {
  // 32 characters are enough for the shortest form of a float. to_chars writes no terminating
  // zero, so the string is cut at result.ptr.
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// A completion that throws must not keep the other one from running.
template <class F>
void Guarded(const char* what, const F& call) {
  try {
    call();
  } catch (const std::exception& e) {
    Log::Error(std::string("[HttpClient] ") + what + " raised: " + e.what());
  } catch (...) {
    Log::Error(std::string("[HttpClient] ") + what + " raised an exception");
  }
}

}  // namespace

// What the routine, its monitor and the engine's callbacks share. The
// transport keeps the callbacks until the request completes, so neither the
// exchange nor the callbacks may keep the transport: an aborted request that
// is never polled again would hold them all for good.
struct HttpClient::Exchange {
  // Locked for each use; once the transport is gone, Abort does nothing.
  std::weak_ptr<engine::net::IHttpClient> transport;
  engine::net::HttpRequestId id = 0;
  // Set only by the completion callback. Abort does not touch it, so an aborted request still
  // waits for the engine to report its end.
  bool done = false;
  HttpResult result;

  void Abort() const {
    if (auto client = transport.lock()) client->Abort(id);
  }
};

namespace {

// A routine abandoned before the answer (its component went away) stops the engine's request too.
template <class E>
struct AbortUnlessDone {
  std::shared_ptr<E> exchange;
  ~AbortUnlessDone() {
    if (!exchange->done) exchange->Abort();
  }
};

}  // namespace

HttpClient::HttpClient(std::shared_ptr<engine::net::IHttpClient> transport) : transport(std::move(transport)) {}

// Until this has run, mainThread is the default id, which matches no running thread, so
// StartRequest would take the posting path even on the main thread.
void HttpClient::OnEngineAwake() { mainThread = std::this_thread::get_id(); }

// Other 2xx codes fail too: a 204 ends as StatusError just like a 404.
bool HttpClient::IsSuccess(const HttpResult& result) {
  return !result.isNetworkError && (result.responseCode == 0 || result.responseCode == 200);
}

void HttpClient::StartRequest(std::shared_ptr<HttpRequest> request) {
  // A null request has no completions to call, so it is dropped without a report.
  if (!request) return;
  if (std::this_thread::get_id() != mainThread) {
    Log::Warning("[HttpClient]Request in another thread");
    // Routines and the engine's client belong to the main thread: hand the start over.
    engine::Handle<HttpClient> self(this);
    // Captures a handle instead of this, since the component may be destroyed before the posted
    // call runs. The captured request stays alive until then and can still be failed.
    bool posted = engine::MainThread::Post([self, request] {
      if (HttpClient* client = self.Get()) {
        client->Begin(request);
      } else {
        FailUnsent(*request, "the HttpClient is gone");
      }
    });
    if (!posted) FailUnsent(*request, "no engine runs");
    return;
  }
  Begin(std::move(request));
}

void HttpClient::Begin(std::shared_ptr<HttpRequest> request) {
  if (!transport) {
    FailUnsent(*request, "the HttpClient has no engine client");
    return;
  }
  // Tells whether the routine's body ran at all. RequestInternal sets the flag in its first
  // statement, and it is read right after StartRoutine, so this relies on the body running up to
  // its first wait within that call. If the flag is still false, nothing was sent and the request
  // must be failed here.
  auto started = std::make_shared<bool>(false);
  StartRoutine(RequestInternal(request, request->Timeout(), request->NetworkMonitorAbortTimeOut(),
                               request->AcceptGzipEncoding(), request->CustomHttpHeaders(), started));
  if (!*started) FailUnsent(*request, "the HttpClient cannot run requests now");
}

void HttpClient::FailUnsent(const HttpRequest& req, const std::string& why) {
  Log::Error("[HttpClient] url[" + req.Url() + "], request not sent: " + why + ".");
  // With "no engine runs" as the reason the message reads "Http Error: Failed to connect, no
  // engine runs responseCode[0]", the same shape OnRequestInternalFailed builds.
  Nullable<std::string> message = "Http Error: Failed to connect, " + why + " responseCode[0]";
  if (req.OnTextRequestCompleted()) {
    Guarded("text completion", [&] { req.OnTextRequestCompleted()(HttpRequestErrorCode::ConnectionFailed, message, std::nullopt); });
  }
  if (req.OnBinaryRequestCompleted()) {
    Guarded("binary completion",
            [&] { req.OnBinaryRequestCompleted()(HttpRequestErrorCode::ConnectionFailed, message, std::nullopt); });
  }
}

// Sends one request and stays suspended until it completes. The parameters are taken by value
// because a coroutine outlives the call that started it: its frame needs its own copies, and later
// changes to the request's settings do not reach them.
engine::Routine HttpClient::RequestInternal(std::shared_ptr<HttpRequest> req, int timeout,
                                            int networkMonitorAbortTimeOut, bool acceptGzipEncoding,
                                            Nullable<HttpRequest::HeaderMap> customHeaders,
                                            std::shared_ptr<bool> started) {
  *started = true;
  Log::Info("[HttpClient]Request url[" + req->Url() + "].");

  engine::net::HttpRequestInfo info;
  info.url = req->Url();
  if (req->Method() == HttpRequest::MethodType::POST) {
    // Redacting parses and copies the whole body, so it is done only when a debug line would be
    // heard.
    if (Log::IsHeard(engine::LogLevel::Debug)) {
      Log::Debug("[HttpClient]Request Post Data[" + HttpLogText::Redact(req->RawData()) + "].");
    }
    info.method = engine::net::HttpMethod::Post;
    info.body = req->RawData();
    info.contentType = "application/json";
  }
  // Headers are appended, not merged: a custom header named Accept-Encoding would stand in the
  // list beside this one.
  if (acceptGzipEncoding) info.headers.emplace_back("Accept-Encoding", "gzip");
  if (customHeaders) {
    for (const auto& [name, value] : *customHeaders) info.headers.emplace_back(name, value);
  }
  info.timeoutSeconds = timeout > 0 ? timeout : 0;

  auto exchange = std::make_shared<Exchange>();
  exchange->transport = transport;
  // The data callbacks share ownership of the handler, so it can take in the body for as long as
  // the engine holds them.
  auto handler = std::make_shared<EngineHttpDownloadHandler>(req);
  engine::net::HttpCallbacks callbacks;
  callbacks.onData = [handler](std::string_view chunk) { handler->ReceiveData(chunk.data(), chunk.size()); };
  callbacks.onContentLength = [handler](int64_t length) { handler->ReceiveContentLength(length); };
  // The routine owns the exchange; a completion after the routine ended finds none.
  std::weak_ptr<Exchange> completing = exchange;
  callbacks.onComplete = [completing, handler](const HttpResult& result) {
    auto exchange = completing.lock();
    if (!exchange) return;
    exchange->result = result;
    exchange->done = true;
    // The content type must be set before the routine resumes, as GetText decodes by it. After a
    // network error the body is never read, so the handler is left as it is.
    if (!result.isNetworkError) {
      if (const std::string* type = result.FindHeader("Content-Type")) handler->SetContentType(*type);
      handler->CompleteContent();
    }
  };
  exchange->id = transport->Send(std::move(info), std::move(callbacks));
  // Placed after Send because Abort needs the id. If the routine is destroyed while suspended
  // below, this local's destructor aborts the request; after a normal end done is true and it does
  // nothing.
  AbortUnlessDone<Exchange> abandon{exchange};

  engine::RoutineHandle monitor;
  if (networkMonitorAbortTimeOut > 0) {
    // Started only for a positive abort time-out; without one there is no slow-speed warning
    // either, even when a detector is configured.
    monitor = StartRoutine(NetWorkStatusMonitor(exchange, networkMonitorAbortTimeOut, req->SlowSpeedDetectorConfig()));
  }
  // g++ 12 destroys a temporary of a co_await expression twice: the predicate
  // must not own anything, or the exchange is released once too often.
  Exchange* waiting = exchange.get();
  co_await engine::WaitUntil([waiting] { return waiting->done; });
  // Otherwise the monitor would sleep out its current second before it saw done.
  if (monitor.IsRunning()) StopRoutine(monitor);

  if (IsSuccess(exchange->result)) {
    OnRequestInternalSuccess(*req, *handler, exchange->result);
  } else {
    OnRequestInternalFailed(*req, exchange->result);
  }
}

// Wakes about once a second until the request is done, aborted or without a transport. Aborting
// only asks the engine to stop; RequestInternal still reports the outcome once the completion
// arrives.
engine::Routine HttpClient::NetWorkStatusMonitor(std::shared_ptr<Exchange> exchange, int abortTimeOut,
                                                 std::shared_ptr<SlowSpeedDetectorParams> slowSpeedDetectorConfig) {
  float totalTime = 0.0f;
  double lastMark = engine::Time::realtimeSinceStartup();
  int64_t lastUploaded = 0;
  int64_t lastDownloaded = 0;
  int slowCount = 0;
  bool warned = false;
  // The raw pointer stays valid because the shared_ptr parameter lives in the coroutine's frame.
  const SlowSpeedDetectorParams* config = slowSpeedDetectorConfig.get();
  while (true) {
    // Checked first after each sleep, so a request that completed meanwhile is not aborted even
    // when its time is up.
    if (exchange->done) co_return;
    if (totalTime >= static_cast<float>(abortTimeOut)) {
      Log::Error("web request cost too much time: " + FloatText(totalTime) +
                 ", expect abortTimeOut: " + std::to_string(abortTimeOut));
      exchange->Abort();
      Log::Error("web request has been abort due to time out");
      co_return;
    }
    // Without a detector, or with a limit below 1 second or a speed of 0 or less, only the total
    // time is watched.
    if (config != nullptr && config->WarnContinueSeconds >= 1 && config->WarnSpeed > 0.0f) {
      auto client = exchange->transport.lock();
      if (!client) co_return;
      auto progress = client->Progress(exchange->id).value_or(engine::net::HttpProgress{});
      double now = engine::Time::realtimeSinceStartup();
      double elapsed = std::fabs(now - lastMark);
      // A sample needs at least one second, so the first pass takes none and a pass that wakes
      // early leaves its bytes to the next. 500 bytes in 1.25 seconds give 400 bytes/s, slow for a
      // WarnSpeed of 1000.
      if (elapsed >= 1.0) {
        double upSpeed = static_cast<double>(progress.uploadedBytes - lastUploaded) / elapsed;
        double downSpeed = static_cast<double>(progress.downloadedBytes - lastDownloaded) / elapsed;
        // The download counts only once the upload is complete; before that, waiting for the
        // answer would look like a slow download.
        bool slow = (progress.uploadProgress < 1.0f && upSpeed < config->WarnSpeed) ||
                    (progress.downloadProgress < 1.0f && progress.uploadProgress >= 1.0f && downSpeed < config->WarnSpeed);
        if (slow) {
          ++slowCount;
          // slowCount counts slow samples in a row and one fast sample resets it. warned is never
          // reset, so a request warns at most once.
          if (slowCount >= config->WarnContinueSeconds && !warned) {
            Log::Warning("detected slow speed less than (bytes/s): [" + FloatText(config->WarnSpeed) +
                         "], keep in: [" + std::to_string(slowCount) + "] seconds");
            if (config->SlowSpeedCallBack) Guarded("slow speed callback", [&] { config->SlowSpeedCallBack(slowCount); });
            warned = true;
          }
        } else {
          slowCount = 0;
        }
        lastUploaded = progress.uploadedBytes;
        lastDownloaded = progress.downloadedBytes;
        lastMark = now;
      }
    }
    // Adds up the sleeps, not measured time. With abortTimeOut 3 the checks see 0, 1, 2 and 3, and
    // the abort comes after the third sleep.
    totalTime += NETWORK_STATUS_MONITOR_SLEEP_TIME;
    co_await engine::WaitForSecondsRealtime(NETWORK_STATUS_MONITOR_SLEEP_TIME);
  }
}

void HttpClient::OnRequestInternalFailed(const HttpRequest& req, const HttpResult& result) {
  Log::Error("[HttpClient] url[" + req.Url() + "], " + "isError[" + BoolText(result.isNetworkError) + "], error[" +
             result.error + "], responseCode[" + std::to_string(result.responseCode) + "].");
  // ConnectionFailed means that no usable answer came; StatusError means that one came with a code
  // IsSuccess refuses.
  HttpRequestErrorCode code =
      result.isNetworkError ? HttpRequestErrorCode::ConnectionFailed : HttpRequestErrorCode::StatusError;
  Nullable<std::string> message =
      std::string(result.isNetworkError ? "Http Error: Failed to connect, " : "Http Error: Status code is not 200(ok), ") +
      result.error + " responseCode[" + std::to_string(result.responseCode) + "]";
  if (req.OnTextRequestCompleted()) {
    Guarded("text completion", [&] { req.OnTextRequestCompleted()(code, message, std::nullopt); });
  }
  if (req.OnBinaryRequestCompleted()) {
    Guarded("binary completion", [&] { req.OnBinaryRequestCompleted()(code, message, std::nullopt); });
  }
}

void HttpClient::OnRequestInternalSuccess(const HttpRequest& req, const EngineHttpDownloadHandler& handler,
                                          const HttpResult& result) {
  if (OnRequestSuccess) {
    try {
      OnRequestSuccess();
    } catch (...) {
      // Dropped: a listener's failure does not fail the request.
    }
  }
  if (req.OnTextRequestCompleted()) {
    // The answer decides, not the request's AcceptGzipEncoding flag, since a server may ignore
    // that header.
    bool gzip = result.IsGzipEncoded();
    HttpRequestErrorCode code = HttpRequestErrorCode::NoError;
    Nullable<std::string> message;
    Nullable<std::string> text;
    // Both readers throw on a body they cannot decode. The request then ends its text completion
    // with ReponseCorrupt and no text, although the transfer itself succeeded.
    try {
      text = gzip ? handler.GetGZipDecodedString() : handler.GetText();
    } catch (const std::exception& e) {
      Log::Error("[HttpClient] Failed to read response as Text from url[" + req.Url() + "]:" + e.what() +
                 " isGzipEncoding[" + BoolText(gzip) + "]");
      code = HttpRequestErrorCode::ReponseCorrupt;
      message = "Http Error:failed to read response";
      text.reset();
    }
    if (Log::IsHeard(engine::LogLevel::Debug)) {
      Log::Debug("[HttpClient]Response url[" + req.Url() + "], isGzipEncoding[" + BoolText(gzip) + "], response[" +
                 HttpLogText::Redact(text.value_or(std::string())) + "].");
    }
    Guarded("text completion", [&] { req.OnTextRequestCompleted()(code, message, text); });
  }
  if (req.OnBinaryRequestCompleted()) {
    // Independent of the text above: the bytes are delivered with NoError even when decoding them
    // as text failed.
    Nullable<std::vector<uint8_t>> data = handler.GetData();
    Log::Info("[HttpClient]Response url[" + req.Url() + "], return " + std::to_string(data->size()) + " bytes");
    Guarded("binary completion",
            [&] { req.OnBinaryRequestCompleted()(HttpRequestErrorCode::NoError, std::nullopt, data); });
  }
}

}  // namespace Kestrix::ClientSDK
