#pragma once
#include <string>

#include "resources/update/ZipUpdateSource.h"

namespace Vantorel::Kelt::ResourceManagement {

// The game's one source: the content ships as zips in the read-only data
// folder and is extracted into the persistent data folder. No error handler:
// a zip that cannot be fetched is logged and left for the next start.
class StreamingAssetsZipUpdateSource : public ZipUpdateSource {
 public:
  StreamingAssetsZipUpdateSource(std::string readOnlyDataFolder, std::string platformName,
                                 std::string persistentDataFolder, DownloadAssetStatusHandler statusHandler = nullptr,
                                 DownloadAndExtractAssetEndHandler endHandler = nullptr);
};

}  // namespace Vantorel::Kelt::ResourceManagement
