#pragma once
#include <string>

#include "resources/update/UpdateSource.h"

namespace Vantorel::Kelt::ResourceManagement {

// Resources read in place from the read-only data folder (not used by the
// game's flow): nothing is fetched, only the entries change.
class StreamingAssetsUpdateSource : public UpdateSource {
 public:
  StreamingAssetsUpdateSource(std::string readOnlyDataFolder, std::string platformName);

  engine::Routine Initialize() override;
  UpdateDetails& Verify(const ILocalResourceManifest& localManifest) override {
    return VerifyWith(localManifest, UpdateDetailsElement::Redirect);
  }
  void MakeDownloadList() override { details.downloadList.clear(); }
  engine::Routine Update() override;
  std::string GetPath(const std::string& resource) const override;
  bool GetDeletable(const std::string&) const override { return false; }

 private:
  std::string sourceFolder;
  std::string platformName;
};

}  // namespace Vantorel::Kelt::ResourceManagement
