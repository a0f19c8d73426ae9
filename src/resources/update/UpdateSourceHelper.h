#pragma once
#include <string>

#include "engine/routine/Routine.h"
#include "resources/manifest/ILocalResourceManifest.h"
#include "resources/manifest/IResourceManifest.h"
#include "resources/manifest/ResourceManifest.h"
#include "resources/manifest/UpdateDetails.h"
#include "resources/web/WebRequest.h"
#include "resources/web/WebRequestCallbacks.h"

namespace Vantorel::Kelt::ResourceManagement {

class UpdateSourceHelper {
 public:
  using RequestStatus = std::function<void(WebRequest& request)>;

  // The manifest diff; elements carry no update type yet. An installed file
  // whose path leaves the content folder counts as missing.
  static UpdateDetails Verify(const ILocalResourceManifest& local, const IResourceManifest& latest);
  // Fetches baseUrl/res into savePath/res. A name that leads out of savePath is refused.
  static engine::Routine Download(std::string res, std::string baseUrl, std::string savePath,
                                  WebRequestErrorHandler errorHandler, RequestStatus reportStatus);
  // Fetches and parses a resource manifest; an empty one of version 0 when
  // nothing arrives or it cannot be read.
  static engine::Routine FetchManifest(std::string url, WebRequestErrorHandler errorHandler, ResourceManifest* out);
};

}  // namespace Vantorel::Kelt::ResourceManagement
