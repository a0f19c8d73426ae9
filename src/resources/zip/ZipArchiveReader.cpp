/*
 * Reads zip archives with libzip, from a file or from memory, and either extracts entries below a
 * folder or returns one entry as a string. A reader owns its archive handle until Close or its
 * destructor. ExtractEntry first checks an entry's type and path, then creates the file and lets
 * CopyEntry fill it. Entries it will not write are logged and skipped, while damaged data and
 * failed file operations throw.
 */
#include "resources/zip/ZipArchiveReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cstdio>

#include "engine/device/Log.h"
#include "resources/ResourceException.h"
#include "resources/paths/ContentPathGuard.h"

namespace fs = std::filesystem;

namespace Vantorel::Kelt::ResourceManagement {

namespace {

std::string ErrorText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  // Copied into a string because the text belongs to the error object, which is released next.
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

void Skip(const std::string& name, const char* why) {
  engine::Log::Warning("Skipped zip entry " + name + ": " + why);
}

}  // namespace

ZipArchiveReader::ZipArchiveReader(zip* archive, std::string bytes) : archive(archive), bytes(std::move(bytes)) {}

ZipArchiveReader::~ZipArchiveReader() { Close(); }

std::unique_ptr<ZipArchiveReader> ZipArchiveReader::OpenFile(const fs::path& path) {
  int code = 0;
  zip* archive = zip_open(path.c_str(), ZIP_RDONLY, &code);
  if (!archive) throw ResourceException("Cannot open the zip " + path.string() + ": " + ErrorText(code));
  return std::unique_ptr<ZipArchiveReader>(new ZipArchiveReader(archive, {}));
}

std::unique_ptr<ZipArchiveReader> ZipArchiveReader::OpenBytes(std::string bytes) {
  // The reader keeps the bytes; the source only borrows them.
  std::unique_ptr<ZipArchiveReader> reader(new ZipArchiveReader(nullptr, std::move(bytes)));
  zip_error_t error;
  zip_error_init(&error);
  // Built on the member's bytes, not the parameter's, since moving a short string changes its
  // address. The 0 tells libzip not to free the buffer.
  zip_source_t* source = zip_source_buffer_create(reader->bytes.data(), reader->bytes.size(), 0, &error);
  if (source) {
    reader->archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    // An opened archive takes over the source; after a failed open it is still ours to free.
    if (!reader->archive) zip_source_free(source);
  }
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  if (!reader->archive) throw ResourceException("Cannot open the zip bytes: " + text);
  return reader;
}

// Discarding closes the archive without writing anything back. The destructor calls this before
// the bytes member goes away, as the archive may still refer to them.
void ZipArchiveReader::Close() {
  if (archive) {
    zip_discard(archive);
    archive = nullptr;
  }
}

int64_t ZipArchiveReader::EntryCount() const { return archive ? zip_get_num_entries(archive, 0) : 0; }

// Adds up the uncompressed sizes the archive states and leaves out entries that state none, so the
// number of bytes really extracted can differ.
uint64_t ZipArchiveReader::TotalSize() const {
  uint64_t total = 0;
  for (int64_t i = 0; i < EntryCount(); ++i) {
    zip_stat_t stat;
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE)) {
      total += stat.size;
    }
  }
  return total;
}

// True means a file was written; folders and skipped entries give false. The buffer must not be
// empty, because a read of 0 bytes ends the copy.
bool ZipArchiveReader::ExtractEntry(int64_t index, const fs::path& folder, std::span<uint8_t> buffer,
                                    const std::function<void(size_t)>& written) {
  auto at = static_cast<zip_uint64_t>(index);
  const char* rawName = zip_get_name(archive, at, 0);
  if (!rawName) throw ResourceException("Damaged zip entry " + std::to_string(index) + ": " + zip_strerror(archive));
  std::string name = rawName;

  zip_uint8_t opsys = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive, at, 0, &opsys, &attributes) == 0 && opsys == ZIP_OPSYS_UNIX) {
    // Unix archives keep the file mode in the upper 16 bits. For 0xA1FF0000 the shift gives 0xA1FF
    // and the mask 0xA000, a symbolic link, which is skipped. A type of 0 means none was recorded
    // and is accepted.
    mode_t type = static_cast<mode_t>(attributes >> 16) & S_IFMT;
    if (type != 0 && type != S_IFREG && type != S_IFDIR) {
      Skip(name, "not a regular file");
      return false;
    }
  }
  bool folderEntry = name.empty() || name.back() == '/';
  // An absolute entry name replaces the folder when the paths are joined, so the guard has to see
  // the joined path.
  auto target = ContentPathGuard::Inside(folder, folder / name);
  if (!target) {
    // An entry for the target folder itself, such as "./", is passed over without a warning.
    if (!folderEntry || fs::path(name).lexically_normal() != ".") Skip(name, "outside the target folder");
    return false;
  }
  if (folderEntry) {
    fs::create_directories(*target);
    return false;
  }
  if (fs::exists(*target) && !fs::is_regular_file(*target)) {
    Skip(name, "a folder lies at its path");
    return false;
  }
  // An archive need not have entries for the folders its files lie in.
  fs::create_directories(target->parent_path());
  // Removes a link itself, not the file it points to. It has to come before the open, which fails
  // with O_EXCL if something is still at the path.
  fs::remove(*target);
  // A fresh file, never through a link left at the path.
  int fd = ::open(target->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  std::FILE* out = fd < 0 ? nullptr : ::fdopen(fd, "wb");
  if (!out) {
    // A failed fdopen leaves the descriptor open; once it succeeds, fclose closes both.
    if (fd >= 0) ::close(fd);
    throw ResourceException("Cannot create " + target->string());
  }
  try {
    CopyEntry(index, out, buffer, written, name);
  } catch (...) {
    std::fclose(out);
    throw;
  }
  // Closing flushes the last buffered bytes, so a full disk may show only here.
  if (std::fclose(out) != 0) throw ResourceException("Cannot write " + target->string());
  return true;
}

void ZipArchiveReader::CopyEntry(int64_t index, std::FILE* out, std::span<uint8_t> buffer,
                                 const std::function<void(size_t)>& written, const std::string& name) {
  zip_file_t* entry = zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0);
  if (!entry) throw ResourceException("Cannot read zip entry " + name + ": " + zip_strerror(archive));
  for (;;) {
    zip_int64_t n = zip_fread(entry, buffer.data(), buffer.size());
    if (n < 0) {
      // The error text must be taken before the entry is closed, which frees it. A checksum
      // mismatch also shows up here, after the last data.
      std::string error = zip_file_strerror(entry);
      zip_fclose(entry);
      throw ResourceException("Damaged zip entry " + name + ": " + error);
    }
    if (n == 0) break;
    if (std::fwrite(buffer.data(), 1, static_cast<size_t>(n), out) != static_cast<size_t>(n)) {
      zip_fclose(entry);
      throw ResourceException("Cannot write zip entry " + name);
    }
    if (written) written(static_cast<size_t>(n));
  }
  zip_fclose(entry);
}

// Matches the full name exactly, and the first match wins. An empty entry gives an empty string, a
// missing one no value, as does a closed reader.
Kestrix::BaseGame::Nullable<std::string> ZipArchiveReader::ReadEntry(std::string_view name) {
  for (int64_t i = 0; i < EntryCount(); ++i) {
    const char* entryName = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
    if (!entryName || name != entryName) continue;
    zip_file_t* entry = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
    if (!entry) throw ResourceException("Cannot read zip entry " + std::string(name) + ": " + zip_strerror(archive));
    // Read in steps rather than trusting the size the entry's header claims.
    std::string data;
    char chunk[4096];
    zip_int64_t n;
    while ((n = zip_fread(entry, chunk, sizeof chunk)) > 0) data.append(chunk, static_cast<size_t>(n));
    zip_fclose(entry);
    // The loop ends with 0 at the end of the entry and a negative number on an error; the entry is
    // closed in both cases before this test.
    if (n < 0) throw ResourceException("Damaged zip entry " + std::string(name));
    return data;
  }
  return std::nullopt;
}

}  // namespace Vantorel::Kelt::ResourceManagement
