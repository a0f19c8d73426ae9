#pragma once
#include <string>
#include <vector>

namespace engine {

// Writes a content bundle: entries in the order added, no time or path in
// the bytes, so the same entries always give the same bundle.
class AssetBundleWriter {
 public:
  explicit AssetBundleWriter(std::string bundleName) : bundleName_(std::move(bundleName)) {}

  // Throws std::invalid_argument for an empty or repeated name, an empty type,
  // or a text longer than 65535 bytes.
  void Add(std::string name, std::string type, std::string className, std::string payload);
  std::string Build() const;

 private:
  struct Entry {
    std::string name, type, className, payload;
  };
  std::string bundleName_;
  std::vector<Entry> entries_;
};

}  // namespace engine
