/*
 * Fetches the platform's manifests in one zip, turns the changes against the installed content
 * into a list of zips, and fetches and extracts those one after another. The calls build on each
 * other: Initialize fills the manifests, Verify compares them with the local one, MakeDownloadList
 * turns the changed resources in details into groupRes and downloadList, and Update works through
 * that list. A failed fetch is logged and leaves the routine running, while a name the zip
 * manifest does not know throws.
 */
#include "resources/update/ZipUpdateSource.h"

#include <filesystem>
#include <set>

#include "engine/device/Log.h"
#include "engine/io/DataFolders.h"
#include "resources/manifest/ManifestException.h"
#include "resources/paths/Utility.h"
#include "resources/zip/ZipUpdateSourceHelper.h"

namespace fs = std::filesystem;

namespace Vantorel::Kelt::ResourceManagement {

// The platform name is copied rather than moved because the initializer of targetFolder still
// reads the parameter. A data folder "/data" and a platform "p" give "/data/p".
ZipUpdateSource::ZipUpdateSource(Options options, std::string platformName, std::string persistentDataFolder,
                                 DownloadAssetStatusHandler statusHandler,
                                 DownloadAndExtractAssetEndHandler endHandler, WebRequestErrorHandler errorHandler)
    : options(std::move(options)),
      platformName(platformName),
      targetFolder(persistentDataFolder + "/" + platformName),
      statusHandler(std::move(statusHandler)),
      endHandler(std::move(endHandler)),
      errorHandler(std::move(errorHandler)) {}

std::string ZipUpdateSource::ManifestTempFolder() {
  return (engine::DataFolders::TemporaryCache() / "flTemp").string();
}

std::string ZipUpdateSource::GetPath(const std::string& resource) const {
  return std::string(Utility::DocumentsTag) + "/" + Utility::GetPlatformName() + "/" + resource;
}

namespace {

// Not a coroutine itself: it hands back the routine of the chosen helper. The caller must keep
// result alive until that routine ends, which both callers do by awaiting it with a local of their
// own.
engine::Routine FetchZip(bool noCache, std::string url, std::string folder, WebRequestErrorHandler errorHandler,
                         ZipUpdateSourceHelper::DownloadStatus downloadStatus,
                         ZipUpdateSourceHelper::ExtractStatus extractStatus, ZipFetchResult* result) {
  return noCache ? ZipUpdateSourceHelper::DownloadAndExtractNoCache(std::move(url), std::move(folder),
                                                                    std::move(errorHandler), std::move(downloadStatus),
                                                                    std::move(extractStatus), result)
                 : ZipUpdateSourceHelper::DownloadAndExtract(std::move(url), std::move(folder),
                                                             std::move(errorHandler), std::move(downloadStatus),
                                                             std::move(extractStatus), result);
}

}  // namespace

engine::Routine ZipUpdateSource::Initialize() {
  const std::string temp = ManifestTempFolder();
  // With an error code, a folder that cannot be removed does not throw and end the routine.
  std::error_code ec;
  // Manifests left by an interrupted run must never pass for this run's.
  fs::remove_all(temp, ec);
  // Reset before the fetch, so a failed second call does not leave the source with the manifests
  // of the first.
  hasManifest = false;
  manifest = ResourceManifest();
  zipManifest = ZipManifest();
  const std::string url = options.fetchBase + "/" + options.manifestZip;
  ZipFetchResult result;
  co_await FetchZip(options.noCache, url, temp, errorHandler, nullptr, nullptr, &result);
  if (result.succeeded()) {
    try {
      // Both manifests are loaded before either member is set, so an exception leaves both members
      // empty rather than one filled and one not.
      auto manifests = ZipUpdateSourceHelper::LoadFLAndZM(temp);
      manifest = std::move(manifests.first);
      zipManifest = std::move(manifests.second);
      hasManifest = true;
    } catch (const std::exception& e) {
      engine::Log::Error("Cannot read the manifests of " + url + ": " + e.what());
    }
  } else {
    engine::Log::Warning("No content update: " + url + " could not be fetched or extracted (" + result.error + ")");
  }
  // Reached after success and failure alike, since read errors are caught above.
  fs::remove_all(temp, ec);
}

UpdateDetails& ZipUpdateSource::Verify(const ILocalResourceManifest& localManifest) {
  return VerifyWith(localManifest, options.updateType);
}

// The reference points into zipManifest, so do not keep it across another Initialize.
const ZipData& ZipUpdateSource::Zip(const std::string& name) const {
  const ZipData* zip = zipManifest.zips.Find(name);
  if (!zip) throw ManifestException("The zip manifest lists no zip \"" + name + "\".");
  return *zip;
}

const ResourceZipData& ZipUpdateSource::ZipInfo(const std::string& resource) const {
  const ResourceZipData* info = zipManifest.zipInfo.Find(resource);
  if (!info) throw ManifestException("The zip manifest has no zip for resource \"" + resource + "\".");
  return *info;
}

// Works in two passes. The first files each resource to extract under its single zip and its group
// zip, so one that has both appears under two keys. The second decides per key whether to fetch
// that zip or the single zips of its members.
void ZipUpdateSource::MakeDownloadList() {
  details.downloadList.clear();
  details.groupRes.clear();
  for (const auto& name : details.GetAll()) {
    if (!details.Get(name)->Has(UpdateDetailsElement::Extract)) continue;
    const ResourceZipData& info = ZipInfo(name);
    if (!info.singleZipName.empty()) details.groupRes[info.singleZipName].push_back(name);
    if (!info.groupZipName.empty()) details.groupRes[info.groupZipName].push_back(name);
  }
  auto queue = [&](const std::string& zipName) {
    const ZipData& zip = Zip(zipName);
    // The third value is the zip's manifest name, which Update later passes to the end handler;
    // the first is the path it fetches.
    details.downloadList.push_back({options.listPrefix + zip.path, options.listSizes ? zip.size : 0, zipName});
  };
  for (const auto& [zipName, members] : details.groupRes) {
    uint64_t total = 0;
    bool lacksSingle = false;
    bool singleOfGrouped = false;
    for (const auto& member : members) {
      const ResourceZipData& info = ZipInfo(member);
      // This resource comes only in the group zip, so single zips cannot replace the group and the
      // sum no longer matters.
      if (info.singleZipName.empty()) {
        lacksSingle = true;
        break;
      }
      total += Zip(info.singleZipName).size;
      if (info.singleZipName == zipName && !info.groupZipName.empty()) singleOfGrouped = true;
    }
    // A grouped resource's single zip is queued only by its group's choice.
    if (singleOfGrouped) continue;
    // The group wins when it is no larger than the needed single zips together. For a group of
    // 100, singles of 60 and 50 make 110, so the group is queued; singles of 30 and 40 make 70, so
    // those two are. A single zip of an ungrouped resource counts its own size, so the test holds
    // and it is queued itself.
    if (lacksSingle || total >= Zip(zipName).size) {
      queue(zipName);
    } else {
      for (const auto& member : members) queue(ZipInfo(member).singleZipName);
    }
  }
}

engine::Routine ZipUpdateSource::Update() {
  std::error_code ec;
  fs::create_directories(targetFolder, ec);
  // A copy, because the loop is suspended during each fetch and a change to details.downloadList
  // meanwhile would invalidate its iterators.
  const std::vector<DownloadInfo> list = details.downloadList;
  sum = static_cast<int>(list.size());
  currentIndex = 0;
  std::set<std::string> fetchedPaths;
  for (const DownloadInfo& entry : list) {
    // The path is noted before the fetch, so one that fails is not tried again in this run either.
    // Paths can repeat, for instance when members of a group share a single zip.
    if (options.skipRepeated && !fetchedPaths.insert(entry.path).second) continue;
    ZipUpdateSourceHelper::DownloadStatus downloadStatus;
    ZipUpdateSourceHelper::ExtractStatus extractStatus;
    if (statusHandler) {
      // The entry is captured by value, but sum and currentIndex are read through this when the
      // status arrives, so the source must outlive the transfer.
      downloadStatus = [this, entry](WebRequest& request) {
        statusHandler(sum, currentIndex, entry.path, &request, nullptr);
      };
      extractStatus = [this, entry](ZipExtractAsyncOperation& operation) {
        statusHandler(sum, currentIndex, entry.path, nullptr, &operation);
      };
    }
    ZipFetchResult result;
    co_await FetchZip(options.noCache, options.fetchBase + "/" + entry.path, targetFolder, errorHandler,
                      downloadStatus, extractStatus, &result);
    // Counts failed zips too. Status calls during the first zip therefore carry index 0.
    ++currentIndex;
    // One failed zip does not stop the rest of the list.
    if (!result.succeeded()) {
      engine::Log::Warning("Content zip " + entry.name + " was not installed: " + result.error);
    } else if (endHandler) {
      endHandler(entry.name);
    }
  }
}

}  // namespace Vantorel::Kelt::ResourceManagement
