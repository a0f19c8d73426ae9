/*
 * Downloads changed resources one file at a time from a content server into the platform's folder
 * under the persistent data folder. Verify marks the changes, MakeDownloadList turns them into a
 * list, and Update works through that list in order.
 */
#include "resources/update/NetworkUpdateSource.h"

#include "resources/paths/Utility.h"
#include "resources/update/UpdateSourceHelper.h"
#include "resources/zip/ZipUpdateSourceHelper.h"

namespace Vantorel::Kelt::ResourceManagement {

// The server address has to bring its own slash: "host/", "Android" and 12 give the base address
// "host/Android12".
NetworkUpdateSource::NetworkUpdateSource(std::string serverAddress, std::string platformName,
                                         std::string persistentDataFolder, uint64_t version,
                                         WebRequestErrorHandler errorHandler, DownloadAssetStatusHandler statusHandler)
    : platformName(platformName),
      baseAddress(serverAddress + platformName + std::to_string(version)),
      targetFolder(persistentDataFolder + "/" + platformName),
      errorHandler(std::move(errorHandler)),
      statusHandler(std::move(statusHandler)) {}

engine::Routine NetworkUpdateSource::Initialize() {
  // The tick count changes the URL from fetch to fetch, so a cache does not answer with an older
  // manifest.
  co_await UpdateSourceHelper::FetchManifest(
      baseAddress + "/" + platformName + ".fl?tmp=" + std::to_string(ZipUpdateSourceHelper::LocalTicks()),
      errorHandler, &manifest);
  hasManifest = true;
}

void NetworkUpdateSource::MakeDownloadList() {
  details.downloadList.clear();
  for (const auto& name : details.GetAll()) {
    if (details.Get(name)->Has(UpdateDetailsElement::Download)) {
      details.downloadList.push_back({name, manifest.Contains(name) ? manifest.GetSize(name) : 0, name});
    }
  }
}

engine::Routine NetworkUpdateSource::Update() {
  // The loop runs over a copy because the routine is suspended during downloads, when a new
  // MakeDownloadList could change the stored list.
  const std::vector<DownloadInfo> list = details.downloadList;
  sum = static_cast<int>(list.size());
  currentIndex = 0;
  for (const DownloadInfo& entry : list) {
    UpdateSourceHelper::RequestStatus status;
    if (statusHandler) {
      // Called when a request has just been sent, before currentIndex advances: three entries
      // report 0, 1 and 2 with sum 3.
      status = [this, entry](WebRequest& request) { statusHandler(sum, currentIndex, entry.path, &request, nullptr); };
    }
    co_await UpdateSourceHelper::Download(entry.path, baseAddress, targetFolder, errorHandler, status);
    ++currentIndex;
  }
}

std::string NetworkUpdateSource::GetPath(const std::string& resource) const {
  return std::string(Utility::DocumentsTag) + "/" + Utility::GetPlatformName() + "/" + resource;
}

}  // namespace Vantorel::Kelt::ResourceManagement
