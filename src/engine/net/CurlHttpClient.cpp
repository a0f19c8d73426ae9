/*
 * Runs HTTP requests on one libcurl multi handle and reports each to its caller through callbacks
 * run from Poll. Send checks a request, stores it as a Transfer in transfers_ and hands its easy
 * handle to the multi handle. libcurl then fills the Transfer's result through OnHeader and
 * OnBody, called from within curl_multi_perform in Poll. An ended, aborted or refused request is
 * marked done and its id queued in finished_; Poll drains that queue last, erasing the Transfer
 * and calling onComplete. User callbacks never run inside libcurl, which is why they can call Send
 * or Abort.
 */
#include "engine/net/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/device/Log.h"

namespace engine::net {

namespace {

// If curl_global_init fails, the throw leaves the flag unset, so the next client constructed tries
// again.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      throw std::runtime_error("libcurl could not be initialised");
    }
  });
}

std::string Trim(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
  while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r' ||
                         text[end - 1] == '\n')) {
    --end;
  }
  return std::string(text.substr(begin, end - begin));
}

// A name is a token: printable ASCII without separators that end it.
bool ValidHeaderName(std::string_view name) {
  if (name.empty()) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return u > 0x20 && u < 0x7f && c != ':' && c != ';';
  });
}

// Line breaks or NUL in a value would end the header and start another.
bool ValidHeaderValue(std::string_view value) {
  // The explicit length 3 keeps the NUL in the set; built from the literal alone, the view would
  // end before it.
  return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// A text that says which header was refused without repeating its value.
std::string RefusedHeader(const std::string& name) {
  std::string shown;
  for (char c : name) {
    unsigned char u = static_cast<unsigned char>(c);
    shown += (u >= 0x20 && u < 0x7f) ? c : '?';
  }
  return "Refused request header [" + shown + "]: line breaks, NUL or separators in it";
}

}  // namespace

struct CurlHttpClient::Transfer {
  HttpRequestId id = 0;
  HttpRequestInfo request;
  HttpCallbacks callbacks;
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  HttpResult result;
  std::string statusLine;
  long statusOfBlock = 0;
  size_t deliveredBytes = 0;
  bool headersComplete = false;
  bool lengthReported = false;
  int64_t contentLength = -1;
  // True from curl_multi_add_handle until curl_multi_remove_handle; the easy handle must leave the
  // multi handle before ~Transfer cleans it up.
  bool inMulti = false;
  bool done = false;

  // The easy handle goes first because it still points at headerList, which libcurl does not copy.
  ~Transfer() {
    if (easy != nullptr) curl_easy_cleanup(easy);
    if (headerList != nullptr) curl_slist_free_all(headerList);
  }

  // Only marks the failure; the caller must also push the id to finished_, or onComplete would not
  // run.
  void Fail(std::string error, bool wasAborted = false) {
    result.isNetworkError = true;
    result.aborted = wasAborted;
    result.error = std::move(error);
    done = true;
  }

  // Called by libcurl once per complete header line, which is not NUL-terminated, hence the view
  // with a length. Returning anything but the full length would make libcurl fail the transfer.
  static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t length = size * count;
    std::string_view line(data, length);
    if (line.rfind("HTTP/", 0) == 0) {
      // Each status line starts a block of its own (a 100 Continue comes before the answer).
      t->result.headers.clear();
      t->statusLine = Trim(line);
      size_t space = t->statusLine.find(' ');
      // For "HTTP/1.1 404 Not Found" the space is at 8 and strtol reads from 9, giving 404; a line
      // without a space gives 0.
      t->statusOfBlock = space == std::string::npos ? 0 : std::strtol(t->statusLine.c_str() + space + 1, nullptr, 10);
      t->headersComplete = false;
      return length;
    }
    if (line == "\r\n" || line == "\n") {
      // The blank line after a 1xx block leaves headersComplete false, as the real answer is still
      // to come; an unreadable status (0) counts as final.
      if (t->statusOfBlock >= 200 || t->statusOfBlock == 0) t->headersComplete = true;
      return length;
    }
    size_t colon = line.find(':');
    if (colon != std::string_view::npos) {
      t->result.headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    }
    return length;
  }

  static size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    t->result.body.append(data, size * count);
    return size * count;
  }
};

CurlHttpClient::CurlHttpClient() {
  GlobalInit();
  multi_ = curl_multi_init();
  if (multi_ == nullptr) throw std::runtime_error("libcurl could not create a multi handle");
}

CurlHttpClient::~CurlHttpClient() {
  for (auto& [id, transfer] : transfers_) {
    if (transfer->inMulti) curl_multi_remove_handle(multi_, transfer->easy);
  }
  transfers_.clear();
  curl_multi_cleanup(multi_);
}

HttpRequestId CurlHttpClient::Send(HttpRequestInfo request, HttpCallbacks callbacks) {
  HttpRequestId id = nextId_++;
  auto owned = std::make_unique<Transfer>();
  Transfer& t = *owned;
  t.id = id;
  t.request = std::move(request);
  t.callbacks = std::move(callbacks);
  // Stored before any check, so a refused request is also found by Poll and completes. t stays
  // valid because the map holds a pointer, and the handle options below rely on that fixed
  // address.
  transfers_.emplace(id, std::move(owned));

  auto refuse = [&](std::string error) {
    t.Fail(std::move(error));
    finished_.push_back(id);
    return id;
  };

  const HttpRequestInfo& r = t.request;
  for (const auto& [name, value] : r.headers) {
    if (!ValidHeaderName(name) || !ValidHeaderValue(value)) return refuse(RefusedHeader(name));
  }
  if (!ValidHeaderValue(r.contentType)) return refuse(RefusedHeader("Content-Type"));
  if (r.timeoutSeconds < 0) return refuse("Refused request: negative time-out");

  t.easy = curl_easy_init();
  if (t.easy == nullptr) return refuse("libcurl could not create a request");
  CURL* e = t.easy;
  curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
  curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
  // Local files, FTP and the like are no business of a game client.
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  // The caller decides about gzip from the answer's headers; curl must hand over the raw bytes.
  curl_easy_setopt(e, CURLOPT_HTTP_CONTENT_DECODING, 0L);
  curl_easy_setopt(e, CURLOPT_TIMEOUT, static_cast<long>(r.timeoutSeconds));
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);

  auto addHeader = [&](const std::string& line) {
    // A failed append returns null and leaves the old list intact, so t.headerList still owns it
    // for ~Transfer to free.
    curl_slist* next = curl_slist_append(t.headerList, line.c_str());
    if (next == nullptr) return false;
    t.headerList = next;
    return true;
  };
  bool headersOk = true;
  if (r.method == HttpMethod::Post) {
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
    // libcurl does not copy these bytes; they live in t.request, which lasts as long as the
    // handle. The size set above lets the body contain NUL bytes.
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
    // Without a type of ours curl would claim a form.
    headersOk &= addHeader(r.contentType.empty() ? "Content-Type:" : "Content-Type: " + r.contentType);
  } else {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  }
  // No "100 Continue" round trip before larger bodies.
  headersOk &= addHeader("Expect:");
  for (const auto& [name, value] : r.headers) {
    // "Name;" is curl's way of sending a header with an empty value.
    headersOk &= addHeader(value.empty() ? name + ";" : name + ": " + value);
  }
  if (!headersOk) return refuse("libcurl could not hold the request headers");
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList);

  if (curl_multi_add_handle(multi_, e) != CURLM_OK) return refuse("libcurl could not start the request");
  t.inMulti = true;
  return id;
}

bool CurlHttpClient::Abort(HttpRequestId id) {
  auto it = transfers_.find(id);
  if (it == transfers_.end() || it->second->done) return false;
  Transfer& t = *it->second;
  if (t.inMulti) {
    curl_multi_remove_handle(multi_, t.easy);
    t.inMulti = false;
  }
  // Keeps a status that had already arrived; easy is set here, since requests refused before it
  // was created are done and returned above.
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &t.result.responseCode);
  t.Fail("Request aborted", true);
  finished_.push_back(id);
  return true;
}

std::optional<HttpProgress> CurlHttpClient::Progress(HttpRequestId id) const {
  auto it = transfers_.find(id);
  if (it == transfers_.end()) return std::nullopt;
  const Transfer& t = *it->second;
  HttpProgress p;
  p.isDone = t.done;
  p.downloadedBytes = static_cast<int64_t>(t.result.body.size());
  p.contentLength = t.contentLength;
  curl_off_t uploaded = 0;
  if (t.easy != nullptr) curl_easy_getinfo(t.easy, CURLINFO_SIZE_UPLOAD_T, &uploaded);
  p.uploadedBytes = static_cast<int64_t>(uploaded);
  if (t.done) {
    p.uploadProgress = 1.0f;
    p.downloadProgress = 1.0f;
    return p;
  }
  bool hasUpload = t.request.method == HttpMethod::Post && !t.request.body.empty();
  if (hasUpload) {
    p.uploadProgress = std::min(1.0f, static_cast<float>(uploaded) / static_cast<float>(t.request.body.size()));
  } else {
    p.uploadProgress = t.headersComplete ? 1.0f : 0.0f;
  }
  // contentLength is -1 until Deliver has read it, so downloadProgress stays 0 until then. 250 of
  // 1000 bytes gives 0.25.
  if (t.contentLength > 0) {
    p.downloadProgress =
        std::min(1.0f, static_cast<float>(p.downloadedBytes) / static_cast<float>(t.contentLength));
  }
  return p;
}

void CurlHttpClient::Finish(Transfer& t) {
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &t.result.responseCode);
  t.done = true;
  if (t.result.responseCode >= 400 && !t.result.isNetworkError) t.result.error = t.statusLine;
}

// Called for running transfers on each Poll and once more before a successful completion.
// Exceptions stop here so that one request's callback can't keep the others in Poll from being
// served.
void CurlHttpClient::Deliver(Transfer& t) {
  try {
    if (t.headersComplete && !t.lengthReported) {
      t.lengthReported = true;
      curl_off_t length = -1;
      if (t.easy != nullptr) curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
      if (length >= 0) {
        t.contentLength = static_cast<int64_t>(length);
        if (t.callbacks.onContentLength) t.callbacks.onContentLength(t.contentLength);
      }
    }
    if (t.result.body.size() > t.deliveredBytes) {
      std::string_view chunk = std::string_view(t.result.body).substr(t.deliveredBytes);
      // Moved on before the callback, so a throw does not bring the same bytes again. With 1000
      // delivered and 1500 received, the chunk is the 500 from offset 1000.
      t.deliveredBytes = t.result.body.size();
      if (t.callbacks.onData) t.callbacks.onData(chunk);
    }
  } catch (const std::exception& e) {
    Log::Error(std::string("[CurlHttpClient] a download callback failed: ") + e.what());
  } catch (...) {
    Log::Error("[CurlHttpClient] a download callback failed");
  }
}

void CurlHttpClient::Poll() {
  // Most frames have nothing under way; libcurl's pass over its handles and
  // timers cost a tenth of such a frame.
  if (transfers_.empty()) return;
  int running = 0;
  curl_multi_perform(multi_, &running);

  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    void* user = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &user);
    auto* t = static_cast<Transfer*>(user);
    // Copied out now because the message is no longer valid after curl_multi_remove_handle.
    CURLcode code = message->data.result;
    curl_multi_remove_handle(multi_, t->easy);
    t->inMulti = false;
    if (code != CURLE_OK) t->Fail(t->errorBuffer[0] != '\0' ? t->errorBuffer : curl_easy_strerror(code));
    Finish(*t);
    finished_.push_back(t->id);
  }

  // Progress of the running ones; a callback may send or abort, so go by id.
  std::vector<HttpRequestId> ids;
  ids.reserve(transfers_.size());
  for (const auto& [id, transfer] : transfers_) {
    if (!transfer->done) ids.push_back(id);
  }
  for (HttpRequestId id : ids) {
    auto it = transfers_.find(id);
    if (it != transfers_.end() && !it->second->done) Deliver(*it->second);
  }

  // Those finished before this point complete now; later ones wait for the next Poll.
  std::deque<HttpRequestId> due;
  // An abort from the loop above is already in the queue and so completes in this Poll.
  due.swap(finished_);
  for (HttpRequestId id : due) {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) continue;
    // Taken out of the map before the callbacks, so within them Progress gives none, Abort returns
    // false and PendingCount no longer counts this request; the local pointer keeps the result
    // alive until they return.
    std::unique_ptr<Transfer> t = std::move(it->second);
    transfers_.erase(it);
    // Body bytes that came with the end of the transfer are still delivered here, before
    // onComplete; after a network error the undelivered ones are not passed to onData.
    if (!t->result.isNetworkError) Deliver(*t);
    if (!t->callbacks.onComplete) continue;
    try {
      t->callbacks.onComplete(t->result);
    } catch (const std::exception& e) {
      Log::Error(std::string("[CurlHttpClient] a completion callback failed: ") + e.what());
    } catch (...) {
      Log::Error("[CurlHttpClient] a completion callback failed");
    }
  }
}

size_t CurlHttpClient::PendingCount() const { return transfers_.size(); }

void CurlHttpClient::Wait(int maxMilliseconds) {
  // Finished requests need only a Poll, so sleeping would delay their callbacks; curl_multi_poll
  // waits the full time when no transfer is active.
  if (!finished_.empty()) return;
  curl_multi_poll(multi_, nullptr, 0, maxMilliseconds, nullptr);
}

}  // namespace engine::net
