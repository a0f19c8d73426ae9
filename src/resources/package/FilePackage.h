#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/base/OrderedMap.h"
#include "resources/package/FilePackageData.h"
#include "resources/package/IFilePackage.h"

namespace Vantorel::Kelt::ResourceManagement {

// Several files in one: a little-endian signed 32-bit index length, the index
// (a UTF-8 JSON array of {"res": name, "len": bytes} in file order), then the
// files' bytes back to back in index order.
class FilePackage : public IFilePackage {
 public:
  // inputFile is a JSON object whose members map a name to the path of the file to pack.
  // Throws ResourceException when it cannot be read or is not such an object.
  static void Pack(const std::filesystem::path& inputFile, const std::filesystem::path& outFile);
  // Packs the files in the map's order into outFile, replacing it. Throws
  // ResourceException when a file cannot be read or is 2 GiB or longer; the
  // package is written whole or not at all.
  static void Pack(const Kestrix::BaseGame::OrderedMap<std::string, std::filesystem::path>& files,
                   const std::filesystem::path& outFile);

  // Reads a package: each entry takes the next len bytes (fewer when the data
  // ends early); a later entry of the same name replaces an earlier one.
  // Throws ResourceException for a damaged index, keeping what was read before.
  void Parse(std::string_view data);

  bool ReadFile(const std::string& name, std::string& bytes) const override;
  std::vector<std::string> GetAllFiles() const override;

 private:
  Kestrix::BaseGame::OrderedMap<std::string, std::string> files;
};

}  // namespace Vantorel::Kelt::ResourceManagement
