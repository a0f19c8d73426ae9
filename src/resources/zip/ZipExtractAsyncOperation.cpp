/*
 * Unpacks one zip on a pool worker while another thread polls for the end. Process queues Run,
 * which copies entry after entry through the shared buffer and publishes progress as it goes. An
 * exception is kept as text instead of leaving the worker, so done is still set after a failed
 * extraction.
 */
#include "resources/zip/ZipExtractAsyncOperation.h"

#include <algorithm>
#include <filesystem>

#include "engine/worker/WorkerPool.h"
#include "resources/zip/ZipArchiveReader.h"
#include "resources/zip/ZipManager.h"

namespace Vantorel::Kelt::ResourceManagement {

ZipExtractAsyncOperation::ZipExtractAsyncOperation(std::string zipFilePath, std::string destFolder)
    : zipFilePath(std::move(zipFilePath)), destFolder(std::move(destFolder)) {}

ZipExtractAsyncOperation::ZipExtractAsyncOperation(std::vector<uint8_t> zipBytes, std::string destFolder)
    : zipBytes(std::move(zipBytes)), fromBytes(true), destFolder(std::move(destFolder)) {}

void ZipExtractAsyncOperation::Process() {
  // The flag is a plain bool, so calls must not come from two threads at once.
  if (started) return;
  started = true;
  engine::WorkerPool::Shared().Submit([self = shared_from_this()] { self->Run(); });
}

void ZipExtractAsyncOperation::Run() {
  {
    // Held for the whole extraction: a second operation waits here, its progress still 0.
    std::lock_guard<std::mutex> lock(ZipManager::BufferLock());
    try {
      std::filesystem::create_directories(destFolder);
      auto reader = fromBytes ? ZipArchiveReader::OpenBytes(std::string(zipBytes.begin(), zipBytes.end()))
                              : ZipArchiveReader::OpenFile(zipFilePath);
      const double total = static_cast<double>(reader->TotalSize());
      uint64_t written = 0;
      for (int64_t i = 0; i < reader->EntryCount(); ++i) {
        reader->ExtractEntry(i, destFolder, ZipManager::ZIP_TEMP_BUFFER, [&](size_t n) {
          written += n;
          // With 2000 bytes in total, 500 written gives 0.25. A total of 0 skips the division, and
          // the store after the loop still ends at 1.
          if (total > 0) progress.store(static_cast<float>(std::min(1.0, written / total)), std::memory_order_relaxed);
        });
      }
      progress.store(1.0f, std::memory_order_relaxed);
    } catch (const std::exception& e) {
      failure = e.what();
    } catch (...) {
      failure = "Unknown extraction failure";
    }
  }
  // The reader and every file are closed by now.
  done.store(true, std::memory_order_release);
}

}  // namespace Vantorel::Kelt::ResourceManagement
