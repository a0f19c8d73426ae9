#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetPtr.h"
#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "resources/game/AssetBundleManager.h"
#include "resources/manifest/LocalResourceManifest.h"
#include "resources/manifest/UpdateDetails.h"
#include "resources/update/CombinedUpdateSource.h"
#include "resources/update/IUpdateSource.h"
#include "resources/update/UpdateSourceCallbacks.h"
#include "resources/web/WebRequestCallbacks.h"

namespace Lanternfall {

// The one way in to the game's content: installs the zips shipped in the
// read-only data folder into the persistent data folder, keeps the local
// manifest of what is installed, then serves bundle, asset, scene and raw
// resource loads. Every asynchronous bundle load waits until the install has
// finished. A component on a persistent object; main thread only. Public
// routines run their work on this object, so it goes on when the caller's
// object is gone; an error of the work is rethrown to whoever waits for it.
class GameResource : public engine::Component {
 public:
  // Priority meaning "after the sources added so far".
  static constexpr int AutomaticPriority = std::numeric_limits<int32_t>::min();

  // Progress of the sources' updates; a source sees the value it had when it was added.
  static Vantorel::Kelt::ResourceManagement::DownloadAssetStatusHandler DownloadAssetStatusHandler;
  static Vantorel::Kelt::ResourceManagement::WebRequestErrorHandler NetworkErrorHandler;

  // Made on first use (and again once destroyed) on an object "GameResource" kept across loads.
  static GameResource* Instance();
  static std::string GetStreamingAssetsPath();

  void AddLocalUpdateSource(int priority);
  void AddNetworkUpdateSource(std::string url, uint64_t version, int priority);

  // Reads the local manifest (a missing or unreadable one counts as empty) and the sources' manifests.
  engine::Routine Initialize();
  // Compares the sources with the local manifest and makes the download list.
  Vantorel::Kelt::ResourceManagement::UpdateDetails& Verify();
  // Deletes what is no longer listed, installs the zips, records each as it
  // lands, then hands the manifests to the bundle manager. Fails when the
  // bundle manifest cannot be read.
  engine::Routine UpdateResource();
  void StopAllUpdate() { StopAllRoutines(); }
  // The installed path, with its folder tag resolved. Throws ManifestException for an unknown name.
  std::string GetResourcePath(const std::string& resource) const;

  // One reference on the bundle and its dependencies; fails when the bundle
  // could not be loaded, without calling back.
  engine::Routine PreloadAssetBundle(std::string bundleName,
                                     std::function<void(const std::shared_ptr<engine::AssetBundle>&)> callback = nullptr);
  // One reference on the bundle and its dependencies; calls back with the
  // asset, or with none when it is missing, of another type, or its bundle
  // could not be opened. A name no manifest lists fails the routine.
  template <class T>
  engine::Routine LoadAsset(std::string bundleName, std::string assetName,
                            std::function<void(engine::AssetPtr<T>)> callback);
  template <class T>
  engine::AssetPtr<T> LoadAssetImmediately(const std::string& bundleName, const std::string& assetName) {
    return Vantorel::Kelt::ResourceManagement::AssetBundleManager::LoadAssetImmediately<T>(bundleName, assetName);
  }
  void UnloadAsset(const std::string& bundleName, bool unloadAllLoadedObjects);
  void UnloadAssetImmediately(const std::string& bundleName, bool unloadAllLoadedObjects);
  // A whole installed resource, unscrambled. Fails when the name is not
  // installed, or its file is missing, unreadable or not of the recorded size.
  engine::Routine LoadResourceBytes(std::string resource, std::function<void(std::string)> callback);
  engine::Routine LoadResourceText(std::string resource, std::function<void(std::string)> callback);
  engine::Routine LoadLevel(std::string bundleName, std::string levelName, bool isAdditive);

  bool isInited() const { return inited; }
  // The manifest in force after the update, paths resolved; null before.
  const Vantorel::Kelt::ResourceManagement::LocalResourceManifest* Current() const { return current.get(); }
  const std::string& LocalManifestPath() const { return localManifestPath; }

  // How work started on the facade ended; shared by everyone who waits for it.
  struct Outcome {
    bool done = false;
    std::exception_ptr error;
  };
  // Starts the work on this object at once.
  std::shared_ptr<Outcome> StartHere(engine::Routine work);
  // Ends when the work has; rethrows its error.
  static engine::Routine WaitFor(std::shared_ptr<Outcome> outcome);

 private:
  engine::Routine RunHere(engine::Routine work) { return WaitFor(StartHere(std::move(work))); }
  engine::Routine DoInitialize();
  engine::Routine DoUpdateResource();
  void DeleteUseless();
  void DownloadAndExtractAssetEnd(const std::string& zip);
  void WriteLocalManifest(const Vantorel::Kelt::ResourceManagement::LocalResourceManifest& manifest) const;
  engine::Routine WaitUntilInited();

  engine::Routine RoutineLoadAssetBundle(std::string bundleName,
                                         std::function<void(const std::shared_ptr<engine::AssetBundle>&)> callback);
  template <class T>
  engine::Routine RoutineLoadAsset(std::string bundleName, std::string assetName,
                                   std::function<void(engine::AssetPtr<T>)> callback);
  engine::Routine RoutineLoadLevel(std::string bundleName, std::string levelName, bool isAdditive);
  engine::Routine RoutineLoadResourceBytes(std::string resource, std::function<void(std::string)> callback);

  bool inited = false;
  std::unique_ptr<Vantorel::Kelt::ResourceManagement::LocalResourceManifest> localManifest;
  std::string localManifestPath;
  std::shared_ptr<Vantorel::Kelt::ResourceManagement::CombinedUpdateSource> source;
  std::shared_ptr<Vantorel::Kelt::ResourceManagement::LocalResourceManifest> current;
  std::vector<std::shared_ptr<Vantorel::Kelt::ResourceManagement::IUpdateSource>> updateSources;
  std::vector<int> priorities;
};

template <class T>
engine::Routine GameResource::LoadAsset(std::string bundleName, std::string assetName,
                                        std::function<void(engine::AssetPtr<T>)> callback) {
  co_await RunHere(RoutineLoadAsset<T>(std::move(bundleName), std::move(assetName), std::move(callback)));
}

template <class T>
engine::Routine GameResource::RoutineLoadAsset(std::string bundleName, std::string assetName,
                                               std::function<void(engine::AssetPtr<T>)> callback) {
  co_await WaitUntilInited();
  auto operation = Vantorel::Kelt::ResourceManagement::AssetBundleManager::LoadAssetAsync(bundleName, assetName,
                                                                                          std::type_index(typeid(T)));
  co_await *operation;
  if (callback) callback(operation->template GetAsset<T>());
}

}  // namespace Lanternfall
