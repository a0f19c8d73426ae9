#pragma once
#include <concepts>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/assets/AssetBundleIndex.h"
#include "engine/assets/AssetPtr.h"
#include "engine/assets/AssetTypeRegistry.h"
#include "engine/assets/BundleSource.h"
#include "engine/io/Stream.h"

namespace engine {

class AssetBundleCreateRequest;
class AssetBundleRequest;
class WorkerJob;

// A loaded content bundle: its index is read when it opens; each asset is read
// and decoded on its first load and kept until the bundle unloads. Asset names
// match exactly, case-sensitively. Main thread only; a background load of a type
// that decodes off the thread runs only its decoder on a worker.
class AssetBundle : public std::enable_shared_from_this<AssetBundle> {
 public:
  // Each throws AssetBundleException when the bytes are not a sound bundle.
  // A bundle that starts at a byte offset of its file (OFFSET protection).
  static std::shared_ptr<AssetBundle> LoadFromFile(const std::filesystem::path& path, uint64_t offset = 0);
  // The stream is read from its position 0 and must stay open until Unload.
  static std::shared_ptr<AssetBundle> LoadFromStream(Stream& stream);
  static std::shared_ptr<AssetBundle> LoadFromMemory(std::string bytes);
  static std::shared_ptr<AssetBundle> Open(std::unique_ptr<BundleSource> source);

  // Requests that are done when they return; a refused bundle leaves the
  // request done with no bundle and the error kept.
  static std::shared_ptr<AssetBundleCreateRequest> LoadFromFileAsync(const std::filesystem::path& path,
                                                                     uint64_t offset = 0);
  static std::shared_ptr<AssetBundleCreateRequest> LoadFromStreamAsync(Stream& stream);

  ~AssetBundle();
  AssetBundle(const AssetBundle&) = delete;
  AssetBundle& operator=(const AssetBundle&) = delete;

  const std::string& name() const { return index_.bundleName; }
  const AssetBundleIndex& index() const { return index_; }
  bool Contains(const std::string& assetName) const { return index_.Find(assetName) >= 0; }
  std::vector<std::string> GetAllAssetNames() const;
  // Names of the scenes the bundle holds; loading the bundle registers them.
  std::vector<std::string> GetAllScenePaths() const;
  bool isStreamedSceneAssetBundle() const { return !GetAllScenePaths().empty(); }
  bool isUnloaded() const { return unloaded_; }

  // The asset of that name as T; null when the bundle has no such name or the
  // entry is of another type. Throws AssetBundleException for an asset whose
  // bytes do not decode, or when the bundle was unloaded.
  template <class T>
  AssetPtr<T> LoadAsset(const std::string& assetName);
  // Every asset that decodes to T, in index order.
  template <class T>
  std::vector<AssetPtr<T>> LoadAllAssets();
  // The same, by type. Done on return, except for an asset not loaded yet whose
  // type decodes off the thread: its payload is read now and decoded on a worker,
  // and the request is done in a later frame. The error is kept in the request.
  std::shared_ptr<AssetBundleRequest> LoadAssetAsync(const std::string& assetName, std::type_index type);

  // Closes the source. With unloadAllLoadedObjects the templates handed out
  // are destroyed (their handles read absent); shared data stays with its holders.
  void Unload(bool unloadAllLoadedObjects);

  // The decoded forms of an entry, decoding it on first use; null when the
  // name is missing or its entry cannot give the type.
  const std::vector<AssetView>* LoadViews(const std::string& assetName, std::type_index type);
  // The raw payload bytes of an entry (the offset and size were checked when the index was read).
  std::string ReadPayload(const AssetEntry& entry);

 private:
  AssetBundle(std::unique_ptr<BundleSource> source, AssetBundleIndex index);
  void RegisterScenes();
  static std::shared_ptr<AssetBundleCreateRequest> Finish(const std::string& what,
                                                          const std::function<std::shared_ptr<AssetBundle>()>& load);
  template <class T>
  static AssetPtr<T> Cast(const AssetView& view);
  // A decode running on a worker: its result, read only once the job is done.
  struct Background {
    std::shared_ptr<WorkerJob> job;
    std::shared_ptr<std::vector<AssetView>> views;
  };
  // Keeps a finished background decode as the asset's views (unless a load
  // in between kept some already); throws what the decoder threw.
  const std::vector<AssetView>& Settle(const std::string& assetName, const Background& done);
  // The background decode of that entry, started now unless one runs already;
  // none when the entry is loaded, missing or decoded only on the main thread.
  std::optional<Background> StartBackground(const std::string& assetName, std::type_index type);
  void WaitForBackground();

  std::unique_ptr<BundleSource> source_;
  AssetBundleIndex index_;
  std::map<std::string, std::vector<AssetView>> loaded_;
  std::set<std::string> decoding_;
  std::map<std::string, Background> background_;
  bool unloaded_ = false;
};

template <class T>
AssetPtr<T> AssetBundle::Cast(const AssetView& view) {
  if constexpr (std::derived_from<T, Object>) {
    static_assert(std::same_as<T, GameObject>, "templates are loaded as GameObject");
    return *static_cast<const Handle<GameObject>*>(view.object.get());
  } else {
    return std::static_pointer_cast<T>(view.object);
  }
}

template <class T>
AssetPtr<T> AssetBundle::LoadAsset(const std::string& assetName) {
  const std::type_index type(typeid(T));
  if (const auto* views = LoadViews(assetName, type))
    for (const auto& view : *views)
      if (view.type == type) return Cast<T>(view);
  return AssetPtr<T>();
}

template <class T>
std::vector<AssetPtr<T>> AssetBundle::LoadAllAssets() {
  std::vector<AssetPtr<T>> all;
  for (const auto& entry : index_.entries)
    if (AssetTypeRegistry::Produces(entry, typeid(T)))
      if (auto asset = LoadAsset<T>(entry.name)) all.push_back(asset);
  return all;
}

}  // namespace engine
