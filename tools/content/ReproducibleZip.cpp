/*
 * Queues in-memory entries on a fresh libzip archive, overriding what would vary between runs,
 * then writes everything in zip_close. The entry strings must stay alive until then. A failing
 * libzip step discards the archive and throws.
 */
#include "tools/content/ReproducibleZip.h"

#include <sys/stat.h>
#include <zip.h>

#include <stdexcept>

namespace LnF::Content {

namespace {

// 2020-01-01 00:00:00 in MS-DOS form.
constexpr zip_uint16_t DosTime = 0;
// Year, month and day fields: (40 << 9) + (1 << 5) + 1 = 20513.
constexpr zip_uint16_t DosDate = ((2020 - 1980) << 9) | (1 << 5) | 1;

}  // namespace

void ReproducibleZip::Write(const std::filesystem::path& path, const std::vector<Entry>& entries) {
  std::filesystem::create_directories(path.parent_path());
  // ZIP_EXCL refuses an existing file, so the old one goes first.
  std::filesystem::remove(path);
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_EXCL, &code);
  if (!archive) throw std::runtime_error("cannot create " + path.string());
  auto fail = [&](const std::string& what) {
    // Built before zip_discard, which frees the archive holding the error text.
    std::string message = what + ": " + zip_strerror(archive);
    zip_discard(archive);
    throw std::runtime_error(message);
  };
  for (const auto& [name, bytes] : entries) {
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    if (!source) fail("cannot add " + name);
    zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      // The archive owns the source only after a successful add.
      zip_source_free(source);
      fail("cannot add " + name);
    }
    auto i = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(archive, i, ZIP_CM_DEFLATE, 9) != 0 ||
        zip_file_set_dostime(archive, i, DosTime, DosDate, 0) != 0 ||
        zip_file_set_external_attributes(archive, i, 0, ZIP_OPSYS_UNIX,
                                         static_cast<zip_uint32_t>(S_IFREG | 0644) << 16) != 0)
      fail("cannot set up " + name);
  }
  if (zip_close(archive) != 0) fail("cannot write " + path.string());
}

}  // namespace LnF::Content
