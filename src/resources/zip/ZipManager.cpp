/*
 * Packs files into a zip and unpacks zips on the calling thread, using libzip for writing and
 * ZipArchiveReader for reading. The Extract overloads turn a path, bytes or a stream into a reader
 * and hand it to one shared routine, which then owns it. Opening happens in the call itself, so a
 * zip that cannot be opened throws there and not from a later step.
 */
#include "resources/zip/ZipManager.h"

#include <zip.h>

#include <ctime>

#include "engine/device/Log.h"
#include "engine/text/Format.h"
#include "resources/ResourceException.h"
#include "resources/zip/ZipArchiveReader.h"

namespace fs = std::filesystem;

namespace Vantorel::Kelt::ResourceManagement {

std::array<uint8_t, ZipManager::BUFFER_SIZE> ZipManager::ZIP_TEMP_BUFFER{};

std::mutex& ZipManager::BufferLock() {
  // A local static is built on first use, and the language makes that safe when several threads
  // arrive together.
  static std::mutex lock;
  return lock;
}

void ZipManager::Create(const std::string& zipPath, const std::string& basePath,
                        const std::vector<std::string>& fileNames) {
  engine::Log::Info(engine::text::Format("ZipManager::Create:{0}", zipPath));
  fs::path path(zipPath);
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  int code = 0;
  // ZIP_TRUNCATE drops what an existing file at this path holds, so old entries never mix with the
  // new ones.
  zip* archive = zip_open(zipPath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!archive) throw ResourceException("Cannot create the zip " + zipPath);
  // The message is built before zip_discard, which frees the archive that zip_strerror reads from.
  auto fail = [&](const std::string& what) {
    std::string error = what + ": " + zip_strerror(archive);
    zip_discard(archive);
    throw ResourceException(error);
  };
  for (const std::string& name : fileNames) {
    std::string file = (fs::path(basePath) / name).string();
    // libzip reads the file's contents in zip_close, not here, so the files must stay in place
    // until then.
    zip_source_t* source = zip_source_file(archive, file.c_str(), 0, -1);
    if (!source) fail("Cannot read " + file);
    zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      // The archive takes over the source only when the add succeeds; after a failure it still has
      // to be freed here.
      zip_source_free(source);
      fail("Cannot add " + name);
    }
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 6);
    zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), std::time(nullptr), 0);
  }
  // A failed zip_close leaves the archive open, so fail can still read its error and discard it.
  if (zip_close(archive) != 0) fail("Cannot write the zip " + zipPath);
}

namespace {

engine::Routine ExtractSteps(std::unique_ptr<ZipArchiveReader> reader, std::string destFolder) {
  fs::create_directories(destFolder);
  // A buffer of its own needs no BufferLock, which would otherwise stay locked across the waits.
  std::vector<uint8_t> buffer(ZipManager::BUFFER_SIZE);
  for (int64_t i = 0; i < reader->EntryCount(); ++i) {
    // Folders and skipped entries answer false and cost no wait; ten written files wait about 1 s
    // in all.
    if (reader->ExtractEntry(i, destFolder, buffer, nullptr)) co_await engine::WaitForSeconds(0.1);
  }
  reader->Close();
}

}  // namespace

engine::Routine ZipManager::Extract(std::string zipFilePath, std::string destFolder) {
  return ExtractSteps(ZipArchiveReader::OpenFile(zipFilePath), std::move(destFolder));
}

engine::Routine ZipManager::Extract(std::vector<uint8_t> zipBytes, std::string destFolder) {
  return ExtractSteps(ZipArchiveReader::OpenBytes(std::string(zipBytes.begin(), zipBytes.end())),
                      std::move(destFolder));
}

engine::Routine ZipManager::Extract(std::shared_ptr<engine::Stream> zipStream, std::string destFolder) {
  return ExtractSteps(ZipArchiveReader::OpenBytes(ReadAll(*zipStream)), std::move(destFolder));
}

Kestrix::BaseGame::Nullable<std::string> ZipManager::ExtractEntry(const std::vector<uint8_t>& zipBytes,
                                                             std::string_view entryName) {
  return ZipArchiveReader::OpenBytes(std::string(zipBytes.begin(), zipBytes.end()))->ReadEntry(entryName);
}

Kestrix::BaseGame::Nullable<std::string> ZipManager::ExtractEntry(engine::Stream& zipStream, std::string_view entryName) {
  return ZipArchiveReader::OpenBytes(ReadAll(zipStream))->ReadEntry(entryName);
}

// Short reads are fine, as the loop runs until a read gives 0 or less. With full reads, 10000
// bytes arrive as 4096, 4096 and 1808.
std::string ZipManager::ReadAll(engine::Stream& stream) {
  std::string bytes;
  uint8_t chunk[BUFFER_SIZE];
  int n;
  while ((n = stream.Read(chunk, 0, BUFFER_SIZE)) > 0) bytes.append(reinterpret_cast<char*>(chunk), static_cast<size_t>(n));
  return bytes;
}

}  // namespace Vantorel::Kelt::ResourceManagement
