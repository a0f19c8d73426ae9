#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "resources/web/DownloadHandler.h"

namespace Vantorel::Kelt::ResourceManagement {

// Streams a body into a file, which it creates (replacing one that exists)
// with its folder. Counts are 64-bit: content zips may pass 2 GB.
class DownloadHandlerFile final : public DownloadHandler {
 public:
  // Throws ResourceException when the file cannot be created.
  DownloadHandlerFile(std::string localFilePath, int bufferSize);
  ~DownloadHandlerFile() override;

  // No data answers false and writes nothing; a failed write answers false.
  bool ReceiveData(const uint8_t* data, int64_t dataLength) override;
  void ReceiveContentLength(int64_t length) override { contentLength = length; }
  // Closes the file.
  void CompleteContent() override { CloseFile(); }
  // received / the larger of the announced length and received, 0 to 1; 0 before any data.
  float GetProgress() const override;
  int64_t ContentLength() const { return contentLength > received ? contentLength : received; }
  // Closes the file when still open.
  void Dispose() override { CloseFile(); }

  const std::string& LocalFilePath() const { return localFilePath; }

 private:
  void CloseFile();

  std::string localFilePath;
  int64_t contentLength = -1;
  int64_t received = 0;
  std::FILE* stream = nullptr;
};

}  // namespace Vantorel::Kelt::ResourceManagement
