#pragma once
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace LnF::Content {

// Writes a zip whose bytes depend on its entries alone: entries in the given
// order, deflated at one fixed level, each with the same fixed time and
// permissions. Throws std::runtime_error when it cannot be written.
class ReproducibleZip {
 public:
  using Entry = std::pair<std::string, std::string>;  // name, bytes
  static void Write(const std::filesystem::path& path, const std::vector<Entry>& entries);
};

}  // namespace LnF::Content
