#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "foundation/records/SerializableDataBase.h"

struct zip;

namespace Vantorel::Kelt::ResourceManagement {

// Reads a zip with libzip and writes its entries below a folder, following the
// rules every extraction shares: an entry whose canonical path leaves the
// folder is skipped, as is anything but a folder or a regular file (a symbolic
// link); a folder entry only creates its folder; an existing file is replaced.
// Errors (a damaged zip, a file that cannot be written) throw ResourceException.
class ZipArchiveReader {
 public:
  static std::unique_ptr<ZipArchiveReader> OpenFile(const std::filesystem::path& path);
  static std::unique_ptr<ZipArchiveReader> OpenBytes(std::string bytes);
  ~ZipArchiveReader();
  ZipArchiveReader(const ZipArchiveReader&) = delete;
  ZipArchiveReader& operator=(const ZipArchiveReader&) = delete;

  int64_t EntryCount() const;
  // Uncompressed bytes of all entries.
  uint64_t TotalSize() const;
  // Copies the entry's data through buffer, calling written(bytes) after each
  // write. Answers whether a file was written.
  bool ExtractEntry(int64_t index, const std::filesystem::path& folder, std::span<uint8_t> buffer,
                    const std::function<void(size_t)>& written);
  // The whole data of the first entry named exactly so; none when there is none.
  Kestrix::BaseGame::Nullable<std::string> ReadEntry(std::string_view name);
  void Close();

 private:
  ZipArchiveReader(zip* archive, std::string bytes);
  void CopyEntry(int64_t index, std::FILE* out, std::span<uint8_t> buffer, const std::function<void(size_t)>& written,
                 const std::string& name);

  zip* archive;
  std::string bytes;  // the archive's memory when opened from bytes
};

}  // namespace Vantorel::Kelt::ResourceManagement
