/*
 * Keeps the untemplated part of the asset cache: reporting a finished load, warning of a missing
 * key and returning bundle references. The load templates in the header call the helpers, and
 * UnloadAsset undoes what a successful load recorded in the two maps.
 */
#include "assetcache/cache/LoadManager.h"

namespace Framework {

using Vantorel::Kelt::ResourceManagement::AssetBundleManager;

void LoadManager::Finish(const std::shared_ptr<LoadHandler>& handler) {
  if (!handler) return;
  handler->progression = 1;
  handler->isDone = true;
}

void LoadManager::WarnMissing(const std::string& key) { engine::Log::Warning("GetAsset:" + key + " not found!"); }

// countBefore must be read before the load starts: 2 then and 3 now releases one reference, 2 and
// 2 releases none.
void LoadManager::GiveBackFailedReference(const std::string& bundleName, int countBefore) {
  // The bundle manager counts before it looks the name up, so a refused name
  // would otherwise keep a reference nobody holds.
  if (AssetBundleManager::ReferenceCountOf(bundleName) > countBefore)
    Lanternfall::GameResource::Instance()->UnloadAsset(bundleName, true);
}

void LoadManager::UnloadAsset(const std::string& key) {
  if (!m_LoadedAssets.contains(key)) return;
  if (auto bundle = m_LoadedAssetsToBundles.find(key); bundle != m_LoadedAssetsToBundles.end()) {
    engine::Log::Info("UnloadAsset:" + key + " form " + bundle->second);
    Lanternfall::GameResource::Instance()->UnloadAsset(bundle->second, true);
  }
  m_LoadedAssets.erase(key);
  m_LoadedAssetsToBundles.erase(key);
}

void LoadManager::UnloadAsset(const std::vector<std::string>& keys) {
  for (const auto& key : keys) UnloadAsset(key);
}

// Returns copies, so a caller may unload keys while walking the result.
std::vector<std::string> LoadManager::Keys() const {
  std::vector<std::string> keys;
  for (const auto& [key, asset] : m_LoadedAssets) keys.push_back(key);
  return keys;
}

}  // namespace Framework
