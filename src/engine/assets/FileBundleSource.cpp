/*
 * Serves byte ranges from the part of a file that begins at offset_. The constructor fixes length_
 * once, and ReadAt checks each range against it before shifting the position by offset_ to seek.
 * After Close, ReadAt throws Unloaded.
 */
#include "engine/assets/FileBundleSource.h"

#include <system_error>

#include "engine/assets/AssetBundleException.h"

namespace engine {

FileBundleSource::FileBundleSource(const std::filesystem::path& path, uint64_t offset)
    : path_(path.string()), offset_(offset) {
  std::error_code ec;
  uint64_t size = std::filesystem::file_size(path, ec);
  if (ec) throw AssetBundleException(AssetBundleError::Unreadable, "Cannot open bundle file " + path_);
  if (offset > size)
    throw AssetBundleException(AssetBundleError::Unreadable,
                               "Bundle offset " + std::to_string(offset) + " lies past the end of " + path_);
  // A file of 1000 bytes with offset 200 gives length_ 800, and position 0 reads file byte 200.
  length_ = size - offset;
  file_.open(path, std::ios::binary);
  if (!file_) throw AssetBundleException(AssetBundleError::Unreadable, "Cannot open bundle file " + path_);
}

std::string FileBundleSource::ReadAt(uint64_t position, uint64_t count) {
  if (!file_.is_open()) throw AssetBundleException(AssetBundleError::Unloaded, "Bundle file closed: " + path_);
  // Comparing count with the remainder avoids position + count, which could wrap around and pass.
  if (position > length_ || count > length_ - position)
    throw AssetBundleException(AssetBundleError::Unreadable, "Read past the end of bundle file " + path_);
  std::string bytes(static_cast<size_t>(count), '\0');
  // An earlier short read leaves the fail bit set, and seekg would then do nothing.
  file_.clear();
  file_.seekg(static_cast<std::streamoff>(offset_ + position));
  file_.read(bytes.data(), static_cast<std::streamsize>(count));
  if (static_cast<uint64_t>(file_.gcount()) != count)
    throw AssetBundleException(AssetBundleError::Unreadable, "Bundle file ends early: " + path_);
  return bytes;
}

}  // namespace engine
