#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/routine/CustomWait.h"

namespace Vantorel::Kelt::ResourceManagement {

// Extracts one zip on a worker thread while the main thread polls isDone once
// per frame (a routine may co_await the operation). Entries follow the rules of
// ZipArchiveReader. A failure still ends the operation, once its files and the
// zip are closed, with the reason in error. Made with std::make_shared: the
// worker keeps the operation alive until it is done.
class ZipExtractAsyncOperation : public engine::CustomWait,
                                 public std::enable_shared_from_this<ZipExtractAsyncOperation> {
 public:
  ZipExtractAsyncOperation(std::string zipFilePath, std::string destFolder);
  ZipExtractAsyncOperation(std::vector<uint8_t> zipBytes, std::string destFolder);

  // Starts the extraction; once only.
  void Process();
  bool keepWaiting() override { return !isDone(); }
  // Everything the worker wrote is visible once this answers true.
  bool isDone() const { return done.load(std::memory_order_acquire); }
  // 0 to 1, for display; may be read while the worker writes it.
  float process() const { return progress.load(std::memory_order_relaxed); }
  // Empty unless the extraction failed; read once done.
  const std::string& error() const { return failure; }

 private:
  void Run();

  std::string zipFilePath;
  std::vector<uint8_t> zipBytes;
  bool fromBytes = false;
  std::string destFolder;
  bool started = false;
  std::atomic<bool> done{false};
  std::atomic<float> progress{0.0f};
  std::string failure;
};

}  // namespace Vantorel::Kelt::ResourceManagement
