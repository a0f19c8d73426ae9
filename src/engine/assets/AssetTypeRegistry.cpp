/*
 * Keeps two maps keyed by name, one of asset types and one of settings classes, which
 * registrations fill and lookups read. Produces joins them to tell from an index entry alone,
 * without decoding, whether a C++ type can come out of it. The maps have no lock, so registration
 * must be over before other threads look names up.
 */
#include "engine/assets/AssetTypeRegistry.h"

#include <map>

#include "engine/assets/SettingsAsset.h"

namespace engine {

namespace {

std::map<std::string, AssetTypeRegistry::AssetType>& Types() {
  // Built on the first call, so registration objects in other source files can use it during
  // static initialisation in whatever order they run.
  static std::map<std::string, AssetTypeRegistry::AssetType> types;
  return types;
}

std::map<std::string, AssetTypeRegistry::SettingsClass>& Classes() {
  static std::map<std::string, AssetTypeRegistry::SettingsClass> classes;
  return classes;
}

}  // namespace

void AssetTypeRegistry::Register(AssetType type) {
  // The key is copied out first because type itself is moved into the map.
  std::string name = type.name;
  Types().insert_or_assign(std::move(name), std::move(type));
}

const AssetTypeRegistry::AssetType* AssetTypeRegistry::Find(const std::string& name) {
  auto it = Types().find(name);
  return it == Types().end() ? nullptr : &it->second;
}

void AssetTypeRegistry::RegisterSettings(SettingsClass settingsClass) {
  std::string name = settingsClass.name;
  Classes().insert_or_assign(std::move(name), std::move(settingsClass));
}

const AssetTypeRegistry::SettingsClass* AssetTypeRegistry::FindSettingsClass(const std::string& name) {
  auto it = Classes().find(name);
  return it == Classes().end() ? nullptr : &it->second;
}

bool AssetTypeRegistry::Produces(const AssetEntry& entry, std::type_index type) {
  const AssetType* assetType = Find(entry.type);
  if (!assetType) return false;
  for (const auto& t : assetType->produces)
    if (t == type) return true;
  if (type != std::type_index(typeid(SettingsAsset))) {
    // A settings class counts only for an asset type whose single product is SettingsAsset, so a
    // text entry that happens to carry a class name does not match.
    if (const SettingsClass* c = FindSettingsClass(entry.className); c && c->type == type)
      return assetType->produces.size() == 1 && assetType->produces[0] == std::type_index(typeid(SettingsAsset));
  }
  return false;
}

}  // namespace engine
