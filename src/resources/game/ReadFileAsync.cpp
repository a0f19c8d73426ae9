/*
 * Reads a whole file on a worker thread and publishes the outcome through one atomic flag.
 * ReadAsync submits the job, Read fills the buffer or throws, and the job keeps the exception for
 * Error to hand out. The polling side may touch the buffer only after IsCompleted answers true.
 */
#include "resources/game/ReadFileAsync.h"

#include <cstdio>
#include <filesystem>
#include <limits>
#include <stdexcept>

#include "engine/worker/WorkerPool.h"
#include "resources/ResourceException.h"

namespace Lanternfall {

using Vantorel::Kelt::ResourceManagement::ResourceException;

ReadFileAsync::ReadFileAsync(std::string path, uint64_t size) : path(std::move(path)), size(size) {
  // Here size is the parameter, while the parameter path has already been moved from, hence
  // this->path in the message.
  if (size > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
    throw std::overflow_error("Resource size " + std::to_string(size) + " of " + this->path + " is too large.");
}

void ReadFileAsync::ReadAsync() {
  if (readAsync) return;
  readAsync = engine::WorkerPool::Shared().Submit([self = shared_from_this()] {
    try {
      self->Read();
    } catch (...) {
      self->error = std::current_exception();
    }
    // Must stay the last write, on success and failure alike: the release store pairs with the
    // acquire load in IsCompleted and makes buffer and error visible to the poller.
    self->isCompleted.store(true, std::memory_order_release);
  });
}

void ReadFileAsync::Read() {
  std::error_code ec;
  const auto real = std::filesystem::file_size(path, ec);
  if (ec) throw ResourceException("Cannot read resource file " + path + ": " + ec.message());
  // Checked before the buffer is made, so a damaged manifest size cannot ask for a huge one.
  if (real != size) {
    throw ResourceException("Resource file " + path + " holds " + std::to_string(real) +
                            " bytes, the manifest records " + std::to_string(size));
  }
  buffer.assign(static_cast<size_t>(size), '\0');
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) throw ResourceException("Cannot open resource file " + path);
  // An empty file skips fread, and 0 read equals a buffer size of 0, so it succeeds. If a file
  // shrinks from 10 bytes to 6 after the size check, the short count is refused as "6 of 10
  // bytes".
  const size_t read = buffer.empty() ? 0 : std::fread(buffer.data(), 1, buffer.size(), file);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed || read != buffer.size())
    throw ResourceException("Cannot read resource file " + path + " (" + std::to_string(read) + " of " +
                            std::to_string(buffer.size()) + " bytes)");
}

}  // namespace Lanternfall
