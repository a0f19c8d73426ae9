#pragma once
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "assetcache/cache/LoadHandler.h"
#include "engine/assets/AssetPtr.h"
#include "engine/assets/AssetTypeRegistry.h"
#include "engine/device/Log.h"
#include "engine/routine/Routine.h"
#include "foundation/util/singletons/Singleton.h"
#include "resources/game/AssetBundleManager.h"
#include "resources/game/GameResource.h"

namespace Framework {

// Loaded assets under keys the caller chooses. A key is loaded once and holds
// exactly one reference on its bundle; unloading the key gives it back with
// every object loaded from the bundle. Loads are typed: the key keeps the type
// it was loaded as, and a read as another type gives none. Main thread only.
class LoadManager : public Utils::Singleton<LoadManager> {
 public:
  static constexpr const char* NullBundleMessage = "The bundle received is null";

  // Loads the asset under the key unless the key is loaded; a load of a key
  // still loading waits for that load instead of taking a second reference.
  // A facade error ends the routine with it, leaves the key absent and gives
  // back a reference the failed load took.
  template <class T>
  engine::Routine LoadAsset(std::string key, std::string bundleName, std::string assetName,
                            std::shared_ptr<LoadHandler> handler = nullptr);
  // The same with key = asset name, returning at once.
  template <class T>
  void LoadAsset(std::string bundleName, std::string assetName, std::shared_ptr<LoadHandler> handler = nullptr);
  // All names side by side (key = name); reports to the handler one frame
  // after all are done. A failed load counts as done; the first error is
  // rethrown once all have ended.
  template <class T>
  engine::Routine LoadAssets(std::string bundleName, std::vector<std::string> assetNames,
                             std::shared_ptr<LoadHandler> handler = nullptr);

  bool Contains(const std::string& key) const { return m_LoadedAssets.contains(key); }
  bool IsLoading(const std::string& key) const { return m_Loading.contains(key); }
  // None when the key is not stored or holds another type; while the game
  // runs a none logs the warning "GetAsset:" + key + " not found!".
  template <class T>
  engine::AssetPtr<T> GetAsset(const std::string& key) const;
  // Stores the asset under the key without a bundle entry.
  template <class T>
  void SetAsset(const std::string& key, engine::AssetPtr<T> asset);

  // Releases the key's bundle reference and forgets the key; a key without a
  // bundle entry is only forgotten; an absent key is nothing.
  void UnloadAsset(const std::string& key);
  void UnloadAsset(const std::vector<std::string>& keys);

  // The keys stored, in key order (for diagnostics and tests).
  std::vector<std::string> Keys() const;

 private:
  struct Loading {
    bool done = false;
  };
  template <class T>
  engine::Routine LoadAssetRoutine(std::string key, std::string bundleName, std::string assetName,
                                   std::shared_ptr<LoadHandler> handler);
  template <class T>
  static engine::AssetView ViewOf(engine::AssetPtr<T> asset);
  static void Finish(const std::shared_ptr<LoadHandler>& handler);
  static void WarnMissing(const std::string& key);
  void GiveBackFailedReference(const std::string& bundleName, int countBefore);

  std::map<std::string, engine::AssetView> m_LoadedAssets;
  std::map<std::string, std::string> m_LoadedAssetsToBundles;
  std::map<std::string, std::shared_ptr<Loading>> m_Loading;
};

template <class T>
engine::AssetView LoadManager::ViewOf(engine::AssetPtr<T> asset) {
  if constexpr (std::derived_from<T, engine::Object>)
    return engine::AssetView::Of(engine::Handle<engine::GameObject>(asset));
  else
    return engine::AssetView{std::type_index(typeid(T)), std::move(asset)};
}

template <class T>
engine::Routine LoadManager::LoadAsset(std::string key, std::string bundleName, std::string assetName,
                                       std::shared_ptr<LoadHandler> handler) {
  co_await StartRoutine(LoadAssetRoutine<T>(std::move(key), std::move(bundleName), std::move(assetName),
                                            std::move(handler)));
}

template <class T>
void LoadManager::LoadAsset(std::string bundleName, std::string assetName, std::shared_ptr<LoadHandler> handler) {
  std::string key = assetName;
  StartRoutine(LoadAssetRoutine<T>(std::move(key), std::move(bundleName), std::move(assetName), std::move(handler)));
}

template <class T>
engine::Routine LoadManager::LoadAssetRoutine(std::string key, std::string bundleName, std::string assetName,
                                              std::shared_ptr<LoadHandler> handler) {
  if (bundleName.empty()) {
    engine::Log::Error(NullBundleMessage);
    co_return;
  }
  if (auto loading = m_Loading.find(key); loading != m_Loading.end()) {
    std::shared_ptr<Loading> first = loading->second;
    // The frame keeps the first load alive; the predicate owns nothing (g++ 12
    // destroys a temporary of a co_await expression twice).
    const Loading* watched = first.get();
    co_await engine::WaitUntil([watched] { return watched->done; });
  } else if (!m_LoadedAssets.contains(key)) {
    auto loading = std::make_shared<Loading>();
    m_Loading[key] = loading;
    const int countBefore = Vantorel::Kelt::ResourceManagement::AssetBundleManager::ReferenceCountOf(bundleName);
    std::exception_ptr error;
    try {
      // Named, not a temporary of the co_await expression, whose lifetime g++ 12 gets wrong.
      std::function<void(engine::AssetPtr<T>)> store = [this, key](engine::AssetPtr<T> asset) {
        m_LoadedAssets.insert_or_assign(key, ViewOf<T>(asset));
      };
      engine::Routine load = Lanternfall::GameResource::Instance()->LoadAsset<T>(bundleName, assetName, store);
      co_await std::move(load);
    } catch (...) {
      error = std::current_exception();
    }
    m_Loading.erase(key);
    loading->done = true;
    if (error) {
      m_LoadedAssets.erase(key);
      GiveBackFailedReference(bundleName, countBefore);
      std::rethrow_exception(error);
    }
    engine::Log::Info("LoadAsset:" + assetName + " form " + bundleName + " as " + key);
    m_LoadedAssetsToBundles[key] = bundleName;
  }
  Finish(handler);
}

template <class T>
engine::Routine LoadManager::LoadAssets(std::string bundleName, std::vector<std::string> assetNames,
                                        std::shared_ptr<LoadHandler> handler) {
  std::vector<std::shared_ptr<LoadHandler>> handlers;
  auto firstError = std::make_shared<std::exception_ptr>();
  for (const auto& name : assetNames) {
    auto each = std::make_shared<LoadHandler>();
    handlers.push_back(each);
    // A failed load still counts as done, so the batch always ends.
    StartRoutine([](LoadManager* self, std::string bundle, std::string name, std::shared_ptr<LoadHandler> each,
                    std::shared_ptr<std::exception_ptr> firstError) -> engine::Routine {
      try {
        co_await self->LoadAssetRoutine<T>(name, bundle, name, each);
      } catch (...) {
        if (!*firstError) *firstError = std::current_exception();
      }
      each->isDone = true;
    }(this, bundleName, name, each, firstError));
  }
  float progression = 1;
  while (true) {
    bool done = true;
    float sum = 0;
    for (const auto& each : handlers) {
      done = done && each->isDone;
      sum += each->progression;
    }
    // An empty batch is complete, not the mean of no values.
    progression = handlers.empty() ? 1.0f : sum / static_cast<float>(handlers.size());
    if (done) break;
    co_await engine::NextFrame{};
  }
  co_await engine::NextFrame{};
  if (handler) {
    handler->progression = progression;
    handler->isDone = true;
  }
  if (*firstError) std::rethrow_exception(*firstError);
}

template <class T>
engine::AssetPtr<T> LoadManager::GetAsset(const std::string& key) const {
  engine::AssetPtr<T> result;
  if (auto it = m_LoadedAssets.find(key); it != m_LoadedAssets.end() && it->second.object &&
                                          it->second.type == std::type_index(typeid(T))) {
    if constexpr (std::derived_from<T, engine::Object>)
      result = *static_cast<const engine::Handle<engine::GameObject>*>(it->second.object.get());
    else
      result = std::static_pointer_cast<T>(it->second.object);
  }
  if (!result) WarnMissing(key);
  return result;
}

template <class T>
void LoadManager::SetAsset(const std::string& key, engine::AssetPtr<T> asset) {
  m_LoadedAssets.insert_or_assign(key, ViewOf<T>(std::move(asset)));
}

}  // namespace Framework
