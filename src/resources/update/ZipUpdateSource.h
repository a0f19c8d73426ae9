#pragma once
#include <string>

#include "resources/manifest/ZipManifest.h"
#include "resources/update/UpdateSource.h"
#include "resources/update/UpdateSourceCallbacks.h"
#include "resources/web/WebRequestCallbacks.h"

namespace Vantorel::Kelt::ResourceManagement {

// What the two zip sources share: the manifests come in <platform>.zip, each
// changed resource is extracted from a group zip or from single zips, and only
// a zip that was fetched and extracted raises the end handler, so a failed one
// is fetched again at the next start.
class ZipUpdateSource : public UpdateSource {
 public:
  std::string GetPath(const std::string& resource) const override;
  bool GetDeletable(const std::string&) const override { return true; }
  // Reads the manifests from fetchBase/<zip path>, extracted into the emptied
  // "flTemp" folder. A zip that cannot be fetched or extracted leaves the source
  // without a manifest: it then asks for no change at all.
  engine::Routine Initialize() override;
  UpdateDetails& Verify(const ILocalResourceManifest& localManifest) override;
  // Throws ManifestException for a resource or a zip the zip manifest does not know.
  void MakeDownloadList() override;
  engine::Routine Update() override;

  const ZipManifest& GetZipManifest() const { return zipManifest; }
  // <temporary cache>/flTemp.
  static std::string ManifestTempFolder();

 protected:
  struct Options {
    // Where zips are fetched from; entry paths are relative to it.
    std::string fetchBase;
    // The manifest zip, relative to fetchBase.
    std::string manifestZip;
    // Put before each zip path of the download list.
    std::string listPrefix;
    // The download list carries the zips' sizes.
    bool listSizes = false;
    bool noCache = false;
    // A path fetched once in this run is not fetched again.
    bool skipRepeated = false;
    int updateType = UpdateDetailsElement::Extract;
  };
  ZipUpdateSource(Options options, std::string platformName, std::string persistentDataFolder,
                  DownloadAssetStatusHandler statusHandler, DownloadAndExtractAssetEndHandler endHandler,
                  WebRequestErrorHandler errorHandler);

  Options options;
  std::string platformName;
  // persistent data folder + "/" + platform name.
  std::string targetFolder;
  ZipManifest zipManifest;
  DownloadAssetStatusHandler statusHandler;
  DownloadAndExtractAssetEndHandler endHandler;
  WebRequestErrorHandler errorHandler;
  int sum = 0;
  int currentIndex = 0;

 private:
  const ZipData& Zip(const std::string& name) const;
  const ResourceZipData& ZipInfo(const std::string& resource) const;
};

}  // namespace Vantorel::Kelt::ResourceManagement
