/*
 * Reads and writes both kinds of resource manifest through one pair of templates, to which each
 * class passes its own function for a single entry. Parsing goes from the checked root to the
 * version and then entry by entry into the table, and ToJson goes the opposite way.
 */
#include "resources/manifest/ResourceManifest.h"

#include "resources/manifest/LocalResourceManifest.h"
#include "resources/manifest/ManifestJson.h"
#include "resources/paths/Utility.h"

namespace Vantorel::Kelt::ResourceManagement {

using engine::json::JsonValue;

namespace {

template <class Manifest, class Write>
std::string WriteManifest(const Manifest& manifest, Write write) {
  JsonValue root = JsonValue::MakeObject();
  root.Set("Version", static_cast<int64_t>(manifest.Version()));
  JsonValue resources = JsonValue::MakeObject();
  for (const auto& [name, data] : manifest.resources) resources.Set(name, write(data));
  root.Set("resources", std::move(resources));
  return root.ToString();
}

// The manifest is a local returned only at the end, so a throw from any step gives the caller no
// half-read table. A missing "Version" reads as 0.
template <class Manifest, class Read>
Manifest ReadManifest(std::string_view text, Read read) {
  JsonValue root = ManifestJson::ParseRoot(text, "resource manifest");
  Manifest manifest;
  manifest.SetVersion(ManifestJson::Count(root, "Version", ""));
  ManifestJson::EachEntry(root, "resources", [&](const std::string& name, const JsonValue& value,
                                                 const std::string& path) {
    // The entry type comes from the map itself: ResourceData or LocalResourceData. A new one for
    // each member keeps values from carrying over where a member is missing.
    typename decltype(manifest.resources)::value_type::second_type entry;
    read(value, path, entry);
    manifest.Set(name, std::move(entry));
  });
  return manifest;
}

}  // namespace

std::string ResourceManifest::ToJson() const { return WriteManifest(*this, ManifestJson::WriteResource); }

ResourceManifest ResourceManifest::Parse(std::string_view text) {
  return ReadManifest<ResourceManifest>(text, ManifestJson::ReadResource);
}

// Needs the local writer: WriteResource would also compile here but would drop path and deletable
// from the text.
std::string LocalResourceManifest::ToJson() const {
  return WriteManifest(*this, ManifestJson::WriteLocalResource);
}

LocalResourceManifest LocalResourceManifest::Parse(std::string_view text) {
  return ReadManifest<LocalResourceManifest>(text, ManifestJson::ReadLocalResource);
}

// Overwrites the tag form, so ToJson on this object would then write real paths. Take a Copy first
// when the manifest is still to be saved.
void LocalResourceManifest::ProcessPath() {
  for (auto& entry : resources) entry.second.path = Utility::ProcessPath(entry.second.path);
}

}  // namespace Vantorel::Kelt::ResourceManagement
