/*
 * Configures ZipUpdateSource for zips kept on a content server in one folder per version; fetching
 * and extracting are left to that base class.
 */
#include "resources/update/NetworkZipUpdateSource.h"

namespace Vantorel::Kelt::ResourceManagement {

// With "host/", "Android" and version 7, fetchBase is "host/Android", manifestZip "7/Android.zip"
// and listPrefix "7/". The base constructor takes the error handler last, while here it comes
// before the other two handlers.
NetworkZipUpdateSource::NetworkZipUpdateSource(std::string serverAddress, std::string platformName, uint64_t version,
                                               std::string persistentDataFolder, WebRequestErrorHandler errorHandler,
                                               DownloadAssetStatusHandler statusHandler,
                                               DownloadAndExtractAssetEndHandler endHandler)
    : ZipUpdateSource(Options{.fetchBase = serverAddress + platformName,
                              .manifestZip = std::to_string(version) + "/" + platformName + ".zip",
                              .listPrefix = std::to_string(version) + "/",
                              .listSizes = true,
                              .noCache = true,
                              .skipRepeated = true,
                              .updateType = UpdateDetailsElement::Download | UpdateDetailsElement::Extract},
                      platformName, std::move(persistentDataFolder), std::move(statusHandler), std::move(endHandler),
                      std::move(errorHandler)) {}

}  // namespace Vantorel::Kelt::ResourceManagement
