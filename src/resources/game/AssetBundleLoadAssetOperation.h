#pragma once
#include <concepts>
#include <memory>
#include <typeindex>

#include "engine/assets/AssetBundleRequest.h"
#include "engine/assets/AssetPtr.h"
#include "engine/assets/AssetTypeRegistry.h"
#include "resources/game/AssetBundleLoadOperation.h"

namespace Vantorel::Kelt::ResourceManagement {

// A load that ends with one asset.
class AssetBundleLoadAssetOperation : public AssetBundleLoadOperation {
 public:
  // The asset as T once done; null before, when the bundle lacks it, or when
  // it is of another type.
  template <class T>
  engine::AssetPtr<T> GetAsset() {
    if (!IsDone()) return engine::AssetPtr<T>();
    if (const auto* request = EngineRequest()) return request->GetAsset<T>();
    if (const auto* view = SimulatedAsset(); view && view->type == std::type_index(typeid(T))) {
      if constexpr (std::derived_from<T, engine::Object>)
        return *static_cast<const engine::Handle<T>*>(view->object.get());
      else
        return std::static_pointer_cast<T>(view->object);
    }
    return engine::AssetPtr<T>();
  }

 protected:
  // Where the asset comes from: the engine's asset request, or a stand-in object.
  virtual const engine::AssetBundleRequest* EngineRequest() const { return nullptr; }
  virtual const engine::AssetView* SimulatedAsset() const { return nullptr; }
};

}  // namespace Vantorel::Kelt::ResourceManagement
