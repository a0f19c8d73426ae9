/*
 * Serves resources straight from the read-only folder: Initialize loads the manifest from there,
 * and GetPath answers with a tag path into the same place, so Update has nothing to copy.
 */
#include "resources/update/StreamingAssetsUpdateSource.h"

#include "resources/paths/Utility.h"
#include "resources/update/UpdateSourceHelper.h"

namespace Vantorel::Kelt::ResourceManagement {

StreamingAssetsUpdateSource::StreamingAssetsUpdateSource(std::string readOnlyDataFolder, std::string platformName)
    : sourceFolder(readOnlyDataFolder + "/" + platformName), platformName(platformName) {}

engine::Routine StreamingAssetsUpdateSource::Initialize() {
  co_await UpdateSourceHelper::FetchManifest(sourceFolder + "/" + platformName + ".fl", nullptr, &manifest);
  hasManifest = true;
}

// The one-frame wait also makes this function a coroutine, which it would not be with an empty
// body.
engine::Routine StreamingAssetsUpdateSource::Update() { co_await engine::NextFrame{}; }

std::string StreamingAssetsUpdateSource::GetPath(const std::string& resource) const {
  return std::string(Utility::StreamingAssetsTag) + "/" + platformName + "/" + resource;
}

}  // namespace Vantorel::Kelt::ResourceManagement
