#pragma once
#include <string>
#include <string_view>

#include "foundation/base/OrderedMap.h"
#include "resources/manifest/ResourceZipData.h"
#include "resources/manifest/ZipData.h"

namespace Vantorel::Kelt::ResourceManagement {

// <platform>.zm: {"zipInfo":{resource:{"singleZipName","groupZipName"}},"zips":{zip:{"path","size"}}}.
class ZipManifest {
 public:
  std::string ToJson() const;
  // Throws ManifestException on malformed text or a value that does not fit.
  static ZipManifest Parse(std::string_view text);

  Kestrix::BaseGame::OrderedMap<std::string, ResourceZipData> zipInfo;
  Kestrix::BaseGame::OrderedMap<std::string, ZipData> zips;
};

}  // namespace Vantorel::Kelt::ResourceManagement
