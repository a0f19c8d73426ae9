/*
 * Configures ZipUpdateSource to take its zips from the platform's folder inside the read-only data
 * folder; the base class does the work.
 */
#include "resources/update/StreamingAssetsZipUpdateSource.h"

namespace Vantorel::Kelt::ResourceManagement {

// With "data" and "Android", fetchBase is "data/Android" and manifestZip "Android.zip". Options
// not named here keep their defaults, and the final nullptr is the error handler.
StreamingAssetsZipUpdateSource::StreamingAssetsZipUpdateSource(std::string readOnlyDataFolder,
                                                               std::string platformName,
                                                               std::string persistentDataFolder,
                                                               DownloadAssetStatusHandler statusHandler,
                                                               DownloadAndExtractAssetEndHandler endHandler)
    : ZipUpdateSource(Options{.fetchBase = readOnlyDataFolder + "/" + platformName,
                              .manifestZip = platformName + ".zip"},
                      platformName, std::move(persistentDataFolder), std::move(statusHandler), std::move(endHandler),
                      nullptr) {}

}  // namespace Vantorel::Kelt::ResourceManagement
