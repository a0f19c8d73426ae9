/*
 * Answers requests from memory: Send records the request and opens an entry in pending_, and the
 * test's answer is stored there through Respond. RespondStatus, FailConnection and Abort all go
 * through Respond, which queues the id in answered_. Poll then empties that queue and runs the
 * callbacks, so none runs from within Send or Respond.
 */
#include "engine/net/FakeHttpClient.h"

#include <exception>

#include "engine/device/Log.h"

namespace engine::net {

HttpResult FakeHttpClient::Answer(long code, std::string body, HttpHeaders headers) {
  HttpResult r;
  r.responseCode = code;
  r.body = std::move(body);
  r.headers = std::move(headers);
  // Mimics a status line without a reason phrase: 404 gives "HTTP/1.1 404".
  if (code >= 400) r.error = "HTTP/1.1 " + std::to_string(code);
  return r;
}

HttpRequestId FakeHttpClient::Send(HttpRequestInfo request, HttpCallbacks callbacks) {
  HttpRequestId id = nextId_++;
  Pending& p = pending_[id];
  p.callbacks = std::move(callbacks);
  p.bodyBytes = static_cast<int64_t>(request.body.size());
  sent_.push_back({id, request});
  if (responder_) {
    // The entry in pending_ must exist by now, or Respond would not find the id.
    if (auto answer = responder_(sent_.back().request)) Respond(id, std::move(*answer));
  }
  return id;
}

bool FakeHttpClient::Respond(HttpRequestId id, HttpResult result) {
  auto it = pending_.find(id);
  // The first answer wins: until Poll has removed the entry, a second answer or an Abort gets
  // false.
  if (it == pending_.end() || it->second.answer) return false;
  it->second.answer = std::move(result);
  answered_.push_back(id);
  return true;
}

bool FakeHttpClient::RespondStatus(HttpRequestId id, long code, std::string body, HttpHeaders headers) {
  return Respond(id, Answer(code, std::move(body), std::move(headers)));
}

bool FakeHttpClient::FailConnection(HttpRequestId id, std::string error) {
  HttpResult r;
  r.isNetworkError = true;
  r.error = std::move(error);
  return Respond(id, std::move(r));
}

bool FakeHttpClient::Abort(HttpRequestId id) {
  HttpResult r;
  r.isNetworkError = true;
  r.aborted = true;
  r.error = "Request aborted";
  return Respond(id, std::move(r));
}

std::optional<HttpProgress> FakeHttpClient::Progress(HttpRequestId id) const {
  auto it = pending_.find(id);
  if (it == pending_.end()) return std::nullopt;
  HttpProgress p;
  if (it->second.answer) {
    p.isDone = true;
    p.uploadedBytes = it->second.bodyBytes;
    p.downloadedBytes = static_cast<int64_t>(it->second.answer->body.size());
    p.uploadProgress = 1.0f;
    p.downloadProgress = 1.0f;
  }
  return p;
}

void FakeHttpClient::Poll() {
  std::deque<HttpRequestId> due;
  due.swap(answered_);
  for (HttpRequestId id : due) {
    auto it = pending_.find(id);
    if (it == pending_.end()) continue;
    // Moved out first, so a callback that sends or answers does not touch this entry; r points
    // into the local copy.
    Pending p = std::move(it->second);
    pending_.erase(it);
    const HttpResult& r = *p.answer;
    ++completions_;
    auto guarded = [](const auto& call) {
      try {
        call();
      } catch (const std::exception& e) {
        Log::Error(std::string("[FakeHttpClient] a callback failed: ") + e.what());
      }
    };
    if (!r.isNetworkError) {
      if (p.callbacks.onContentLength) {
        guarded([&] { p.callbacks.onContentLength(static_cast<int64_t>(r.body.size())); });
      }
      // The whole body comes as one chunk; an empty one calls onContentLength with 0 but not
      // onData.
      if (!r.body.empty() && p.callbacks.onData) guarded([&] { p.callbacks.onData(r.body); });
    }
    if (p.callbacks.onComplete) guarded([&] { p.callbacks.onComplete(r); });
  }
}

}  // namespace engine::net
