#pragma once
#include <concepts>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/assets/AssetPtr.h"
#include "engine/assets/AssetTypeRegistry.h"
#include "engine/routine/CustomWait.h"

namespace engine {

// An asset being loaded from a bundle; a routine can co_await it.
class AssetBundleRequest : public CustomWait {
 public:
  explicit AssetBundleRequest(std::type_index type) : type_(type) {}
  bool isDone() const { return done_; }
  // The type the load asked for.
  std::type_index type() const { return type_; }
  // Null while loading, when the bundle lacks the asset, or when it is of another type than T.
  template <class T>
  AssetPtr<T> GetAsset() const {
    if (!done_ || std::type_index(typeid(T)) != type_) return AssetPtr<T>();
    for (const auto& view : views_) {
      if (view.type != type_) continue;
      if constexpr (std::derived_from<T, Object>)
        return *static_cast<const Handle<GameObject>*>(view.object.get());
      else
        return std::static_pointer_cast<T>(view.object);
    }
    return AssetPtr<T>();
  }
  const std::string& error() const { return error_; }
  bool keepWaiting() override { return !done_; }

 private:
  friend class AssetBundle;
  std::type_index type_;
  bool done_ = false;
  std::vector<AssetView> views_;
  std::string error_;
};

}  // namespace engine
