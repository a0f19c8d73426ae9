#pragma once
#include <cstdint>
#include <string>

#include "resources/update/UpdateSource.h"
#include "resources/update/UpdateSourceCallbacks.h"
#include "resources/web/WebRequestCallbacks.h"

namespace Vantorel::Kelt::ResourceManagement {

// Single files from a content server (not used by the game's flow). The base
// address is server address + platform name + version, with no separators.
class NetworkUpdateSource : public UpdateSource {
 public:
  NetworkUpdateSource(std::string serverAddress, std::string platformName, std::string persistentDataFolder,
                      uint64_t version, WebRequestErrorHandler errorHandler = nullptr,
                      DownloadAssetStatusHandler statusHandler = nullptr);

  engine::Routine Initialize() override;
  UpdateDetails& Verify(const ILocalResourceManifest& localManifest) override {
    return VerifyWith(localManifest, UpdateDetailsElement::Download);
  }
  void MakeDownloadList() override;
  // Raises no end handler.
  engine::Routine Update() override;
  std::string GetPath(const std::string& resource) const override;
  bool GetDeletable(const std::string&) const override { return true; }

  void ThrowNetworkError(const std::string& error, int64_t responseCode) const {
    if (errorHandler) errorHandler(error, responseCode);
  }

 private:
  std::string platformName;
  std::string baseAddress;
  std::string targetFolder;
  WebRequestErrorHandler errorHandler;
  DownloadAssetStatusHandler statusHandler;
  int sum = 0;
  int currentIndex = 0;
};

}  // namespace Vantorel::Kelt::ResourceManagement
