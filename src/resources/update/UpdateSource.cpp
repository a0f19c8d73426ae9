/*
 * Holds the version check and manifest comparison that derived sources share in their Verify.
 */
#include "resources/update/UpdateSource.h"

#include "resources/update/UpdateSourceHelper.h"

namespace Vantorel::Kelt::ResourceManagement {

UpdateDetails& UpdateSource::VerifyWith(const ILocalResourceManifest& local, int updateType) {
  details = UpdateDetails();
  // Equal versions are still compared, so a deleted local file is found again without a new
  // version.
  if (hasManifest && manifest.Version() >= local.Version()) {
    details = UpdateSourceHelper::Verify(local, manifest);
    for (const auto& name : details.GetAll()) details.Get(name)->updateType = updateType;
  }
  return details;
}

}  // namespace Vantorel::Kelt::ResourceManagement
