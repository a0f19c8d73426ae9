#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Kestrix::ClientSDK {

class HttpRequest;

// Collects one answer's body and mirrors its progress into the request.
// The engine calls it on the main thread while the body arrives.
class EngineHttpDownloadHandler {
 public:
  // The request may be none; it is not kept alive by the handler.
  explicit EngineHttpDownloadHandler(std::weak_ptr<HttpRequest> httpRequest);
  virtual ~EngineHttpDownloadHandler() = default;

  virtual std::vector<uint8_t> GetData() const;
  // The body decoded with the character set of the answer's content type
  // (UTF-8 when it names none or one unknown here); throws std::runtime_error
  // for bytes that are not text in that set.
  virtual std::string GetText() const;
  // True: the transfer goes on.
  virtual bool ReceiveData(const char* data, size_t length);
  virtual void ReceiveContentLength(int64_t contentLength);
  virtual void CompleteContent();
  virtual float GetProgress() const;

  // The body unzipped and read as UTF-8; throws std::runtime_error when the
  // request is not finished or the stream is broken.
  std::string GetGZipDecodedString() const;

  // The answer's "Content-Type", for GetText.
  void SetContentType(std::string contentType) { this->contentType = std::move(contentType); }

  bool isCompleted = false;
  int downloadBytes = 0;
  int totalBytes = -1;

 private:
  std::string memoryStream;
  std::string contentType;
  std::weak_ptr<HttpRequest> httpRequest;
};

}  // namespace Kestrix::ClientSDK
