#pragma once
#include <filesystem>
#include <string>

namespace LnF::Content {

// Turns the content sources into the read-only data folder:
//   <out>/<platform>/<platform>.zip   the resource and zip manifests
//   <out>/<platform>/zips/*.zip       the group and single content zips
// from the description content/bundles.json (bundles, their assets, their
// protection, dependencies and zips). Nothing in the output depends on the
// time or the machine: the same sources give the same bytes.
class ContentBuilder {
 public:
  // Throws std::runtime_error naming the source at fault.
  static void Build(const std::filesystem::path& contentFolder, const std::filesystem::path& outFolder);
};

}  // namespace LnF::Content
