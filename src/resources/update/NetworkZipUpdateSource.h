#pragma once
#include <cstdint>
#include <string>

#include "resources/update/ZipUpdateSource.h"

namespace Vantorel::Kelt::ResourceManagement {

// Versioned zips from a content server (not used by the game's flow): the base
// address is server address + platform name; every fetch bypasses caches.
class NetworkZipUpdateSource : public ZipUpdateSource {
 public:
  NetworkZipUpdateSource(std::string serverAddress, std::string platformName, uint64_t version,
                         std::string persistentDataFolder, WebRequestErrorHandler errorHandler = nullptr,
                         DownloadAssetStatusHandler statusHandler = nullptr,
                         DownloadAndExtractAssetEndHandler endHandler = nullptr);

  void ThrowNetworkError(const std::string& error, int64_t responseCode) const {
    if (errorHandler) errorHandler(error, responseCode);
  }
};

}  // namespace Vantorel::Kelt::ResourceManagement
