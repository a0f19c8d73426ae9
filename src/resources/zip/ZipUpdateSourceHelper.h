#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/routine/Routine.h"
#include "resources/manifest/ResourceManifest.h"
#include "resources/manifest/ZipManifest.h"
#include "resources/web/WebRequest.h"
#include "resources/web/WebRequestCallbacks.h"
#include "resources/zip/ZipExtractAsyncOperation.h"
#include "resources/zip/ZipFetchResult.h"

namespace Vantorel::Kelt::ResourceManagement {

// Fetches a zip into a temporary file and extracts it on a worker. Routines run
// on the main thread; every callback may be empty. The optional result says
// whether the zip was fetched and extracted.
class ZipUpdateSourceHelper {
 public:
  using DownloadStatus = std::function<void(WebRequest& request)>;
  using ExtractStatus = std::function<void(ZipExtractAsyncOperation& operation)>;

  // <temporary cache>/dfTemp: one file per fetched zip, named by a new GUID.
  static std::string DownloadTempFolder();

  static engine::Routine DownloadAndExtract(std::string url, std::string extractFolder,
                                            WebRequestErrorHandler errorHandler = nullptr,
                                            DownloadStatus reportDownloadStatus = nullptr,
                                            ExtractStatus zipExtractStatus = nullptr, ZipFetchResult* result = nullptr);
  // The same with "?tmp=" and the local time in ticks appended, so that no cache answers.
  static engine::Routine DownloadAndExtractNoCache(std::string url, std::string extractFolder,
                                                   WebRequestErrorHandler errorHandler = nullptr,
                                                   DownloadStatus reportDownloadStatus = nullptr,
                                                   ExtractStatus zipExtractStatus = nullptr,
                                                   ZipFetchResult* result = nullptr);
  // The request's handler must be a DownloadHandlerFile.
  static engine::Routine DownloadAndExtract(std::shared_ptr<WebRequest> request, std::string extractFolder,
                                            WebRequestErrorHandler errorHandler, DownloadStatus reportDownloadStatus,
                                            ExtractStatus zipExtractStatus, ZipFetchResult* result);

  // folder/<platform>.fl and folder/<platform>.zm; a missing file gives an empty
  // manifest. Throws ManifestException when one cannot be read.
  static std::pair<ResourceManifest, ZipManifest> LoadFLAndZM(const std::string& folder);

  // 36 characters, hyphenated, lower case.
  static std::string NewGuid();
  // The local time in 100-nanosecond steps since 0001-01-01.
  static int64_t LocalTicks();
};

}  // namespace Vantorel::Kelt::ResourceManagement
