#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/assets/AssetBundleIndex.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine {

class AssetDecodeContext;
class SettingsAsset;

// One decoded form of an asset: its C++ type and the object (a shared object,
// or for templates a shared Handle<GameObject>).
struct AssetView {
  std::type_index type;
  std::shared_ptr<void> object;

  template <class T>
  static AssetView Of(std::shared_ptr<T> object) {
    return {std::type_index(typeid(T)), std::move(object)};
  }
  static AssetView Of(Handle<GameObject> root) {
    return {std::type_index(typeid(GameObject)), std::make_shared<Handle<GameObject>>(root)};
  }
};

// The closed set of asset types that bundle entries may name, and of the
// settings classes whose readers turn a settings asset into a typed object.
// Content names a type only by its registered name; it never names code.
// Filled at library load (registration objects) and read-only afterwards.
class AssetTypeRegistry {
 public:
  using Decoder = std::function<std::vector<AssetView>(const AssetDecodeContext&)>;
  struct AssetType {
    std::string name;
    // The C++ types its decoder hands out, so a load of all assets of a type
    // decodes only the entries that can give it.
    std::vector<std::type_index> produces;
    Decoder decode;
    // The decoder reads only the entry and its payload (it asks for no other
    // asset and makes no scene object), so a load in the background may run it
    // on a worker thread.
    bool decodesOffThread = false;
  };
  using SettingsReader = std::function<AssetView(const SettingsAsset&, const AssetDecodeContext&)>;
  struct SettingsClass {
    std::string name;
    std::type_index type;
    SettingsReader read;
  };

  // A second registration of a name replaces the first.
  static void Register(AssetType type);
  static const AssetType* Find(const std::string& name);

  template <class T>
  static void RegisterSettingsClass(
      std::string className,
      std::function<std::shared_ptr<T>(const SettingsAsset&, const AssetDecodeContext&)> read) {
    RegisterSettings(SettingsClass{std::move(className), std::type_index(typeid(T)),
                                   [read](const SettingsAsset& s, const AssetDecodeContext& c) {
                                     return AssetView::Of(read(s, c));
                                   }});
  }
  static const SettingsClass* FindSettingsClass(const std::string& name);

  // Whether decoding the entry can give an object of that type.
  static bool Produces(const AssetEntry& entry, std::type_index type);

 private:
  static void RegisterSettings(SettingsClass settingsClass);
};

// Registers an asset type when its library loads.
struct AssetTypeRegistration {
  explicit AssetTypeRegistration(AssetTypeRegistry::AssetType type) { AssetTypeRegistry::Register(std::move(type)); }
};

}  // namespace engine
