#pragma once
#include <filesystem>
#include <fstream>

#include "engine/assets/BundleSource.h"

namespace engine {

// A bundle that starts at a byte offset of a file (0 for a plain bundle file).
class FileBundleSource final : public BundleSource {
 public:
  // Throws AssetBundleException (Unreadable) when the file cannot be opened
  // or is shorter than the offset.
  FileBundleSource(const std::filesystem::path& path, uint64_t offset);

  uint64_t Length() const override { return length_; }
  std::string ReadAt(uint64_t position, uint64_t count) override;
  void Close() override { file_.close(); }

 private:
  std::string path_;
  std::ifstream file_;
  uint64_t offset_;
  uint64_t length_ = 0;
};

}  // namespace engine
