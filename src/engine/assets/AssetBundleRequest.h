#pragma once
#include <concepts>
#include <functional>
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
  bool isDone() const {
    Poll();
    return done_;
  }
  // The type the load asked for.
  std::type_index type() const { return type_; }
  // Null while loading, when the bundle lacks the asset, or when it is of another type than T.
  template <class T>
  AssetPtr<T> GetAsset() const {
    if (!isDone() || std::type_index(typeid(T)) != type_) return AssetPtr<T>();
    for (const auto& view : views_) {
      if (view.type != type_) continue;
      if constexpr (std::derived_from<T, Object>)
        return *static_cast<const Handle<GameObject>*>(view.object.get());
      else
        return std::static_pointer_cast<T>(view.object);
    }
    return AssetPtr<T>();
  }
  const std::string& error() const {
    Poll();
    return error_;
  }
  bool keepWaiting() override { return !isDone(); }

 private:
  friend class AssetBundle;
  // A load decoding in the background ends when a poll finds its decode done.
  void Poll() const {
    if (done_ || !settle_) return;
    auto settle = std::move(settle_);
    settle_ = nullptr;
    if (!settle(*this)) settle_ = std::move(settle);
  }
  std::type_index type_;
  mutable bool done_ = false;
  mutable std::vector<AssetView> views_;
  mutable std::string error_;
  // Answers false while the decode runs; once it is done, fills the request and answers true.
  mutable std::function<bool(const AssetBundleRequest&)> settle_;
};

}  // namespace engine
