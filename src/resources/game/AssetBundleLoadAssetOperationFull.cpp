/*
 * Waits until the manager has the bundle, then starts one asset request on it and leaves the
 * manager's list.
 */
#include "resources/game/AssetBundleLoadAssetOperationFull.h"

#include <exception>

#include "engine/device/Log.h"
#include "resources/game/AssetBundleManager.h"

namespace Vantorel::Kelt::ResourceManagement {

bool AssetBundleLoadAssetOperationFull::Update() {
  if (request || noBundle) return false;
  LoadedAssetBundle* bundle = AssetBundleManager::GetLoadedAssetBundle(assetBundleName);
  if (!bundle) return true;
  if (!bundle->assetBundle) {
    engine::Log::Error("No asset " + assetName + ": bundle " + assetBundleName + " could not be opened");
    noBundle = true;
    return false;
  }
  try {
    request = bundle->assetBundle->LoadAssetAsync(assetName, type);
  } catch (const std::exception& e) {
    engine::Log::Error("Asset " + assetName + " of " + assetBundleName + ": " + e.what());
    noBundle = true;
    return false;
  }
  // Reports only a request that ended at once: returning false takes the operation off the list,
  // and from then on IsDone reads the request without another Update.
  if (request->isDone() && !request->error().empty())
    engine::Log::Error("Asset " + assetName + " of " + assetBundleName + ": " + request->error());
  return false;
}

}  // namespace Vantorel::Kelt::ResourceManagement
