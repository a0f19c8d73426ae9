#pragma once
#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "engine/worker/WorkerJob.h"

namespace Lanternfall {

// One whole-file read on the worker pool into a buffer of the size the
// manifest records. The file must hold exactly that many bytes: a shorter or
// longer file is refused rather than handed on padded or cut. Made with
// std::make_shared: the worker keeps the read alive until it is done.
class ReadFileAsync : public std::enable_shared_from_this<ReadFileAsync> {
 public:
  // Throws std::overflow_error when size does not fit a signed 64-bit value.
  ReadFileAsync(std::string path, uint64_t size);

  // Starts the read; once only.
  void ReadAsync();
  // The buffer is filled once this answers true.
  bool IsCompleted() const { return isCompleted.load(std::memory_order_acquire); }
  // Null unless the read failed; read once completed.
  std::exception_ptr Error() const { return IsCompleted() ? error : nullptr; }
  const std::string& GetData() const { return buffer; }
  std::string TakeData() { return std::move(buffer); }
  const std::string& Path() const { return path; }

 private:
  void Read();

  std::string buffer;
  std::string path;
  uint64_t size = 0;
  std::shared_ptr<engine::WorkerJob> readAsync;
  std::atomic<bool> isCompleted{false};
  std::exception_ptr error;
};

}  // namespace Lanternfall
