#pragma once
#include <functional>
#include <string>

namespace Vantorel::Kelt::ResourceManagement {

class WebRequest;
class ZipExtractAsyncOperation;

// Progress of a source's update: sum entries in the download list, currentIndex
// finished so far, name the entry's path, and exactly one of the two operations.
using DownloadAssetStatusHandler =
    std::function<void(int sum, int currentIndex, const std::string& name, WebRequest* webOperation,
                       ZipExtractAsyncOperation* extractOperation)>;
// Raised once for each download-list entry that was installed, with its zip name.
using DownloadAndExtractAssetEndHandler = std::function<void(const std::string& res)>;

}  // namespace Vantorel::Kelt::ResourceManagement
