/*
 * Collects the body of an HTTP answer in memory and offers it as raw bytes, decoded text or
 * unpacked gzip. Received chunks, the announced length and completion update this handler's
 * counters and are mirrored into the HttpRequest if that still exists. Progress and gzip decoding
 * depend on the completion flag, while GetData and GetText return whatever has arrived so far.
 */
#include "clientsdk/transport/EngineHttpDownloadHandler.h"

#include <iconv.h>
#include <strings.h>

#include <cerrno>
#include <climits>
#include <stdexcept>

#include "clientsdk/transport/HttpRequest.h"
#include "engine/net/Gzip.h"

namespace Kestrix::ClientSDK {

namespace {

// The "charset" parameter of a content type, or "".
std::string CharsetOf(const std::string& contentType) {
  size_t at = 0;
  while ((at = contentType.find(';', at)) != std::string::npos) {
    ++at;
    while (at < contentType.size() && contentType[at] == ' ') ++at;
    // The comparison ignores case, and more than 8 characters must remain so that at least one
    // follows "charset=". From text/html; Charset="GBK" ; x=1 the steps below cut at the
    // semicolon, drop the trailing space and strip the quotes, giving GBK.
    if (contentType.size() - at > 8 && ::strncasecmp(contentType.c_str() + at, "charset=", 8) == 0) {
      std::string value = contentType.substr(at + 8);
      value = value.substr(0, value.find(';'));
      while (!value.empty() && value.back() == ' ') value.pop_back();
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
      return value;
    }
  }
  return std::string();
}

std::string ToUtf8(const std::string& bytes, const std::string& charset) {
  iconv_t cd = iconv_open("UTF-8", charset.c_str());
  // A set the C library does not know: read as UTF-8, as with none.
  if (cd == reinterpret_cast<iconv_t>(-1)) return bytes;
  std::string out;
  char block[4096];
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size();
  while (inLeft > 0) {
    char* outPtr = block;
    size_t outLeft = sizeof block;
    // iconv advances in and inLeft itself, so each pass continues where the last one stopped.
    size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    out.append(block, sizeof block - outLeft);
    // E2BIG only means that the block is full, and the loop goes on with an empty one: 5000 ASCII
    // bytes come out as 4096 and then 904. Other errors mean invalid or truncated input. The
    // descriptor is closed before the throw.
    if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
      iconv_close(cd);
      throw std::runtime_error("the answer is not valid " + charset + " text");
    }
  }
  iconv_close(cd);
  return out;
}

}  // namespace

// The weak pointer keeps the handler from extending the request's life.
EngineHttpDownloadHandler::EngineHttpDownloadHandler(std::weak_ptr<HttpRequest> httpRequest)
    : httpRequest(std::move(httpRequest)) {}

std::vector<uint8_t> EngineHttpDownloadHandler::GetData() const {
  return std::vector<uint8_t>(memoryStream.begin(), memoryStream.end());
}

std::string EngineHttpDownloadHandler::GetText() const {
  std::string charset = CharsetOf(contentType);
  // UTF-8 text, or text without a charset, is returned as received and is not validated; other
  // charsets may make this throw.
  if (charset.empty() || ::strcasecmp(charset.c_str(), "utf-8") == 0 || ::strcasecmp(charset.c_str(), "utf8") == 0) {
    return memoryStream;
  }
  return ToUtf8(memoryStream, charset);
}

bool EngineHttpDownloadHandler::ReceiveData(const char* data, size_t length) {
  memoryStream.append(data, length);
  // Added up in 64 bits so that the sum cannot overflow before it is capped. Past INT_MAX the
  // counter stands still while the stored data keeps growing.
  long long total = static_cast<long long>(downloadBytes) + static_cast<long long>(length);
  downloadBytes = total > INT_MAX ? INT_MAX : static_cast<int>(total);
  if (auto request = httpRequest.lock()) request->downloadBytes = downloadBytes;
  return true;
}

void EngineHttpDownloadHandler::ReceiveContentLength(int64_t contentLength) {
  totalBytes = contentLength > INT_MAX ? INT_MAX : static_cast<int>(contentLength);
  if (auto request = httpRequest.lock()) request->totalBytes = totalBytes;
}

void EngineHttpDownloadHandler::CompleteContent() {
  isCompleted = true;
  if (auto request = httpRequest.lock()) request->isCompleted = true;
}

float EngineHttpDownloadHandler::GetProgress() const {
  if (isCompleted) return 1.0f;
  // Without a positive announced length there is nothing to divide by, so progress stays 0 until
  // completion makes it 1. With 250 of 1000 bytes it is 0.25.
  if (totalBytes <= 0) return 0.0f;
  return static_cast<float>(downloadBytes) / static_cast<float>(totalBytes);
}

std::string EngineHttpDownloadHandler::GetGZipDecodedString() const {
  // Decoding is refused until the body is complete, since a partial gzip stream cannot be fully
  // unpacked.
  if (!isCompleted) throw std::runtime_error("Http request is not finished");
  return engine::net::GzipDecode(memoryStream);
}

}  // namespace Kestrix::ClientSDK
