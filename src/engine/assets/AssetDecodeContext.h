#pragma once
#include <string>
#include <typeindex>

#include "engine/assets/AssetBundleIndex.h"
#include "engine/assets/AssetPtr.h"
#include "engine/json/JsonValue.h"

namespace engine {

class AssetBundle;

// What a decoder sees: the entry, its payload bytes and the bundle, through
// which it may ask for other assets of the same bundle by name.
class AssetDecodeContext {
 public:
  AssetDecodeContext(AssetBundle& bundle, const AssetEntry& entry, const std::string& payload)
      : bundle_(bundle), entry_(entry), payload_(payload) {}

  AssetBundle& bundle() const { return bundle_; }
  const AssetEntry& entry() const { return entry_; }
  const std::string& payload() const { return payload_; }
  // "asset "x" (Type) of bundle "y"".
  std::string Where() const;

  // Throws AssetBundleException (DamagedPayload) naming the asset.
  [[noreturn]] void Fail(const std::string& why) const;
  // The payload as a JSON document; malformed text fails.
  json::JsonValue ParseJson() const;
  // Another asset of the bundle that this one refers to; fails when it is
  // missing or of another type.
  template <class T>
  AssetPtr<T> Require(const std::string& name) const;

 private:
  AssetBundle& bundle_;
  const AssetEntry& entry_;
  const std::string& payload_;
};

}  // namespace engine

#include "engine/assets/AssetBundle.h"

namespace engine {

template <class T>
AssetPtr<T> AssetDecodeContext::Require(const std::string& name) const {
  AssetPtr<T> asset = bundle_.LoadAsset<T>(name);
  if (!asset) Fail("refers to \"" + name + "\", which the bundle does not hold with the type it needs");
  return asset;
}

}  // namespace engine
