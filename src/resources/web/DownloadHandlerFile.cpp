/*
 * Writes a body through a buffered C stream that the constructor opens. Completion, Dispose or the
 * destructor closes it, whichever comes first, and from then on ReceiveData refuses data.
 */
#include "resources/web/DownloadHandlerFile.h"

#include <algorithm>
#include <filesystem>

#include "resources/ResourceException.h"

namespace Vantorel::Kelt::ResourceManagement {

DownloadHandlerFile::DownloadHandlerFile(std::string localFilePath, int bufferSize)
    : localFilePath(std::move(localFilePath)) {
  // The member is meant here; the parameter of the same name has been moved from.
  std::filesystem::path path(this->localFilePath);
  std::error_code ec;
  // An error is not checked here because opening the file then fails and throws.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  stream = std::fopen(this->localFilePath.c_str(), "wb");
  if (!stream) throw ResourceException("Cannot create the download file " + this->localFilePath);
  // Must come before the first write to the stream.
  std::setvbuf(stream, nullptr, _IOFBF, static_cast<size_t>(std::max(bufferSize, 1)));
}

DownloadHandlerFile::~DownloadHandlerFile() { CloseFile(); }

bool DownloadHandlerFile::ReceiveData(const uint8_t* data, int64_t dataLength) {
  if (!data || dataLength <= 0 || !stream) return false;
  if (std::fwrite(data, 1, static_cast<size_t>(dataLength), stream) != static_cast<size_t>(dataLength)) return false;
  received += dataLength;
  return true;
}

float DownloadHandlerFile::GetProgress() const {
  int64_t total = ContentLength();
  if (total <= 0) return 0.0f;
  return std::clamp(static_cast<float>(static_cast<double>(received) / static_cast<double>(total)), 0.0f, 1.0f);
}

// Clearing the pointer lets the several closing paths run one after another without closing twice.
void DownloadHandlerFile::CloseFile() {
  if (stream) {
    std::fclose(stream);
    stream = nullptr;
  }
}

}  // namespace Vantorel::Kelt::ResourceManagement
