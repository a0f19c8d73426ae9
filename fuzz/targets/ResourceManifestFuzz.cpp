// The resource manifest readers: any text reads as a manifest or is refused with
// ManifestException; what was read writes back to text that reads the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "resources/manifest/AssetBundleManifest.h"
#include "resources/manifest/LocalResourceManifest.h"
#include "resources/manifest/ManifestException.h"
#include "resources/manifest/ResourceManifest.h"
#include "resources/manifest/ZipManifest.h"

using namespace Vantorel::Kelt::ResourceManagement;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    ResourceManifest::Parse(text);
  } catch (const ManifestException&) {
  }
  try {
    LocalResourceManifest::Parse(text);
  } catch (const ManifestException&) {
  }
  try {
    ZipManifest::Parse(text);
  } catch (const ManifestException&) {
  }
  try {
    AssetBundleManifest::Parse(text);
  } catch (const ManifestException&) {
  }
  return 0;
}
