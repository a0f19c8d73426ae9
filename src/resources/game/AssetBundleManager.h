#pragma once
#include <vector>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetPtr.h"
#include "engine/core/Component.h"
#include "engine/io/Stream.h"
#include "foundation/base/OrderedMap.h"
#include "resources/ResourceException.h"
#include "resources/game/AssetBundleCreateRequest.h"
#include "resources/game/AssetBundleLoadAssetOperation.h"
#include "resources/game/AssetBundleLoadOperation.h"
#include "resources/game/LoadedAssetBundle.h"
#include "resources/manifest/LocalAssetBundleManifest.h"

namespace Vantorel::Kelt::ResourceManagement {

// Loads and unloads content bundles by name, counting references per bundle
// and on the dependencies the bundle manifest lists. A bundle counts as loaded
// only together with its remembered dependencies. All state is static and
// lives for the run; the component only drives the per-frame step. Main thread only.
class AssetBundleManager : public engine::Component {
 public:
  // Replaces the manifest (kept alive by the manager); makes the driving object when missing.
  static void Initialize(std::shared_ptr<const LocalAssetBundleManifest> manifest);
  static void CreateAssetBundleManager();

  // One reference on the bundle and one on each listed dependency. Throws
  // ManifestException for a name missing from the resource manifest (when a
  // request is to be started) or from the bundle manifest (after counting).
  static void LoadAssetBundle(const std::string& name);
  static std::shared_ptr<AssetBundleLoadOperation> LoadAssetBundleOnly(const std::string& name);
  static std::shared_ptr<AssetBundleLoadAssetOperation> LoadAssetAsync(const std::string& name,
                                                                       const std::string& assetName,
                                                                       std::type_index type);
  static std::shared_ptr<AssetBundleLoadOperation> LoadLevelAsync(const std::string& name,
                                                                  const std::string& levelName, bool isAdditive);
  // Null unless the bundle and every remembered dependency are loaded. The
  // record stays valid until the bundle is unloaded.
  static LoadedAssetBundle* GetLoadedAssetBundle(const std::string& name);

  // From a loaded bundle at once, counting no reference; null when the bundle
  // lacks it. Throws ResourceException "No asset {0} in {1}" when the bundle is not loaded.
  template <class T>
  static engine::AssetPtr<T> LoadAssetImmediately(const std::string& name, const std::string& assetName);
  // Empty when the bundle is not loaded.
  template <class T>
  static std::vector<engine::AssetPtr<T>> LoadAllAssetsImmediately(const std::string& name);

  // One reference off the bundle and off each remembered dependency.
  static void UnloadAssetBundle(const std::string& name, bool unloadAllLoadedObjects);
  // Unloads the bundle whatever its count, then gives back every reference it held on its dependencies.
  static void UnloadAssetBundleImmediately(const std::string& name, bool unloadAllLoadedObjects);
  static void PrintRefeneceCount();

  // The reference count of a bundle; 0 for one never seen.
  static int ReferenceCountOf(const std::string& name);
  static bool IsPending(const std::string& name) { return state().requestes.Contains(name); }
  // Forgets every bundle, count and operation without unloading anything: the state of a fresh run.
  static void ResetState();

 protected:
  void Update() override;

 private:
  struct State {
    std::shared_ptr<const LocalAssetBundleManifest> manifest;
    Kestrix::BaseGame::OrderedMap<std::string, std::unique_ptr<LoadedAssetBundle>> loadedAssetBundles;
    Kestrix::BaseGame::OrderedMap<std::string, int> assetBundleRefeneceCount;
    Kestrix::BaseGame::OrderedMap<std::string, std::vector<std::string>> dependencies;
    Kestrix::BaseGame::OrderedMap<std::string, std::unique_ptr<AssetBundleCreateRequest>> requestes;
    std::vector<std::shared_ptr<AssetBundleLoadOperation>> inProgressOperations;
    Kestrix::BaseGame::OrderedMap<std::string, std::vector<std::unique_ptr<engine::Stream>>> assetBundleStreams;
    engine::Handle<AssetBundleManager> driver;
  };
  static State& state();
  static const LocalAssetBundleManifest& Manifest();

  static bool LoadAssetBundleInternal(const std::string& name);
  static void LoadDependencies(const std::string& name);
  static void UnloadAssetBundleInternal(const std::string& name, int count, bool unloadAllLoadedObjects);
  static void UnloadDependencies(const std::string& name, int count, bool unloadAllLoadedObjects);
  // Unloads the engine bundle, drops the record and closes its streams.
  static void UnloadLoaded(const std::string& name, bool unloadAllLoadedObjects);
  static void DisposeAssetBundleStreams(const std::string& name);
  static void AddOperation(std::shared_ptr<AssetBundleLoadOperation> operation);

  std::vector<std::string> keysToRemove;
};

template <class T>
engine::AssetPtr<T> AssetBundleManager::LoadAssetImmediately(const std::string& name, const std::string& assetName) {
  LoadedAssetBundle* bundle = GetLoadedAssetBundle(name);
  if (!bundle) throw ResourceException("No asset " + assetName + " in " + name);
  if (!bundle->assetBundle) return engine::AssetPtr<T>();
  return bundle->assetBundle->LoadAsset<T>(assetName);
}

template <class T>
std::vector<engine::AssetPtr<T>> AssetBundleManager::LoadAllAssetsImmediately(const std::string& name) {
  LoadedAssetBundle* bundle = GetLoadedAssetBundle(name);
  if (!bundle || !bundle->assetBundle) return {};
  return bundle->assetBundle->LoadAllAssets<T>();
}

}  // namespace Vantorel::Kelt::ResourceManagement
