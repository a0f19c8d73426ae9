/*
 * Asks the manager anew at each Update, so a waiter resumes only after a step found the bundle.
 */
#include "resources/game/AssetBundleLoadOperationOnly.h"

#include "resources/game/AssetBundleManager.h"

namespace Vantorel::Kelt::ResourceManagement {

bool AssetBundleLoadOperationOnly::Update() {
  isDone = AssetBundleManager::GetLoadedAssetBundle(bundleName) != nullptr;
  return !isDone;
}

}  // namespace Vantorel::Kelt::ResourceManagement
