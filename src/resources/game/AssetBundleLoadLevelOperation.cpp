#include "resources/game/AssetBundleLoadLevelOperation.h"

#include "engine/core/SceneManager.h"
#include "engine/device/Log.h"
#include "resources/game/AssetBundleManager.h"

namespace Vantorel::Kelt::ResourceManagement {

bool AssetBundleLoadLevelOperation::Update() {
  if (request) return false;
  LoadedAssetBundle* bundle = AssetBundleManager::GetLoadedAssetBundle(assetBundleName);
  if (!bundle) return true;
  engine::Log::Info(bundle->assetBundle ? bundle->assetBundle->name() : std::string("AssetBundle is not loaded"));
  // A bundle that could not be opened registered no scene; the engine refuses the
  // name and ends the request with its error.
  request = engine::SceneManager::LoadSceneAsync(
      levelName, isAdditive ? engine::LoadSceneMode::Additive : engine::LoadSceneMode::Single);
  return false;
}

}  // namespace Vantorel::Kelt::ResourceManagement
