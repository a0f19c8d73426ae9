#pragma once
// Built-in content made in a test: <folder>/Android/Android.zip with the two
// manifests, and one zip per zip name holding its resources.
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "resources/manifest/ResourceManifest.h"
#include "resources/manifest/ZipManifest.h"
#include "resources/scramble/EncryptType.h"
#include "ZipTestSupport.h"

namespace ResourcesTest {

// One built-in content resource: its stored bytes, the zips it lies in and its protection.
struct Content {
  std::string name;
  std::string data;
  std::string single;
  std::string group;
  Vantorel::Kelt::ResourceManagement::EncryptType encrypt = Vantorel::Kelt::ResourceManagement::EncryptType::None;
};

// Zips named in leaveOut are listed but not written.
inline void BuildContent(const std::filesystem::path& readOnly, uint64_t version, const std::vector<Content>& resources,
                         const std::vector<std::string>& leaveOut = {}) {
  namespace RM = Vantorel::Kelt::ResourceManagement;
  RM::ResourceManifest fl;
  fl.SetVersion(version);
  RM::ZipManifest zm;
  std::map<std::string, std::vector<ZipEntry>> zips;
  for (const auto& r : resources) {
    fl.Set(r.name, {"h-" + r.data, r.data.size(), r.encrypt});
    zm.zipInfo.Set(r.name, {r.single, r.group});
    for (const auto& zip : {r.single, r.group}) {
      if (!zip.empty()) zips[zip].push_back({r.name, r.data});
    }
  }
  for (const auto& [zip, entries] : zips) {
    zm.zips.Set(zip, {"zips/" + zip + ".zip", 100});
    if (std::find(leaveOut.begin(), leaveOut.end(), zip) == leaveOut.end()) {
      BuildZip(readOnly / "Android" / "zips" / (zip + ".zip"), entries);
    }
  }
  BuildZip(readOnly / "Android" / "Android.zip", {{"Android.fl", fl.ToJson()}, {"Android.zm", zm.ToJson()}});
}

}  // namespace ResourcesTest
