/*
 * Converts the zip manifest to JSON text and back. Its two sections are handled independently: one
 * leads from a resource to zip names, the other from a zip to its path and size. A zip name in the
 * first is not matched against the second here.
 */
#include "resources/manifest/ZipManifest.h"

#include "resources/manifest/ManifestJson.h"

namespace Vantorel::Kelt::ResourceManagement {

using engine::json::JsonValue;

std::string ZipManifest::ToJson() const {
  JsonValue info = JsonValue::MakeObject();
  // Both names are written even when empty, and an empty one reads back as naming no zip.
  for (const auto& [name, data] : zipInfo) {
    JsonValue value = JsonValue::MakeObject();
    value.Set("singleZipName", data.singleZipName);
    value.Set("groupZipName", data.groupZipName);
    info.Set(name, std::move(value));
  }
  JsonValue all = JsonValue::MakeObject();
  for (const auto& [name, data] : zips) {
    JsonValue value = JsonValue::MakeObject();
    value.Set("path", data.path);
    value.Set("size", static_cast<int64_t>(data.size));
    all.Set(name, std::move(value));
  }
  JsonValue root = JsonValue::MakeObject();
  root.Set("zipInfo", std::move(info));
  root.Set("zips", std::move(all));
  return root.ToString();
}

ZipManifest ZipManifest::Parse(std::string_view text) {
  JsonValue root = ManifestJson::ParseRoot(text, "zip manifest");
  ZipManifest manifest;
  // An absent section leaves its map empty, and an absent zip name becomes an empty string, so a
  // resource may list just one kind of zip.
  ManifestJson::EachEntry(root, "zipInfo", [&](const std::string& name, const JsonValue& value, const std::string& path) {
    manifest.zipInfo.Set(name, ResourceZipData{ManifestJson::Text(value, "singleZipName", path),
                                               ManifestJson::Text(value, "groupZipName", path)});
  });
  // The path passed on makes errors point at the exact member, such as zips.a.size for a zip named
  // a whose size is negative.
  ManifestJson::EachEntry(root, "zips", [&](const std::string& name, const JsonValue& value, const std::string& path) {
    manifest.zips.Set(name, ZipData{ManifestJson::Text(value, "path", path), ManifestJson::Count(value, "size", path)});
  });
  return manifest;
}

}  // namespace Vantorel::Kelt::ResourceManagement
