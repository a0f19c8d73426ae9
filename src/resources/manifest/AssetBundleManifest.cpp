/*
 * Converts the bundle manifest between JSON text and a map from bundle name to data. Parse and
 * ToJson share the keys "assetBundles", "resource" and "dependencies", so a key changed in one
 * must change in the other.
 */
#include "resources/manifest/AssetBundleManifest.h"

#include "resources/manifest/ManifestException.h"
#include "resources/manifest/ManifestJson.h"

namespace Vantorel::Kelt::ResourceManagement {

using engine::json::JsonValue;

// The reference points into the map, so it must not be kept past removal of the entry or the end
// of the manifest.
const AssetBundleData& AssetBundleManifest::Get(const std::string& bundle) const {
  const AssetBundleData* data = assetBundles.Find(bundle);
  if (!data) throw ManifestException("The bundle manifest holds no bundle \"" + bundle + "\".");
  return *data;
}

std::vector<std::string> AssetBundleManifest::GetAll() const {
  std::vector<std::string> names;
  for (const auto& entry : assetBundles) names.push_back(entry.first);
  return names;
}

// A bundle "ui" with resource "r1" that needs "shader" becomes
// {"assetBundles":{"ui":{"resource":"r1","dependencies":["shader"]}}}.
std::string AssetBundleManifest::ToJson() const {
  JsonValue bundles = JsonValue::MakeObject();
  for (const auto& [name, data] : assetBundles) {
    JsonValue value = JsonValue::MakeObject();
    value.Set("resource", data.resource);
    value.Set("dependencies", ManifestJson::TextArray(data.dependencies));
    bundles.Set(name, std::move(value));
  }
  JsonValue root = JsonValue::MakeObject();
  root.Set("assetBundles", std::move(bundles));
  return root.ToString();
}

AssetBundleManifest AssetBundleManifest::Parse(std::string_view text) {
  JsonValue root = ManifestJson::ParseRoot(text, "bundle manifest");
  AssetBundleManifest manifest;
  ManifestJson::EachEntry(root, "assetBundles", [&](const std::string& name, const JsonValue& value,
                                                    const std::string& path) {
    // The braces fill AssetBundleData by position, resource first, so the struct's field order
    // matters here. A throw abandons the local manifest, and the caller gets no half-filled one.
    manifest.assetBundles.Set(name, AssetBundleData{ManifestJson::Text(value, "resource", path),
                                                    ManifestJson::TextList(value, "dependencies", path)});
  });
  return manifest;
}

}  // namespace Vantorel::Kelt::ResourceManagement
