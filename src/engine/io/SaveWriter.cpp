#include "engine/io/SaveWriter.h"

#include <cstdlib>
#include <utility>

#include "engine/device/Log.h"
#include "engine/io/File.h"

namespace engine {

SaveWriter& SaveWriter::Shared() {
  // Never destroyed: savers held by other long-lived objects flush through it
  // while the process ends, in whatever order those objects go. What waits is
  // written before exit all the same.
  static SaveWriter* const writer = [] {
    auto* made = new SaveWriter;
    std::atexit([] { Shared().Flush(); });
    return made;
  }();
  return *writer;
}

SaveWriter::SaveWriter() : thread_([this] { Run(); }) {}

SaveWriter::~SaveWriter() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void SaveWriter::Write(std::filesystem::path file, std::string text, FailureHandler onFailed) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto [at, added] = waiting_.insert_or_assign(file, Waiting{std::move(text), std::move(onFailed)});
    if (added) order_.push_back(std::move(file));
  }
  wake_.notify_one();
}

void SaveWriter::Flush() {
  std::unique_lock<std::mutex> lock(mutex_);
  flushed_.wait(lock, [this] { return order_.empty() && !writing_; });
}

void SaveWriter::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !order_.empty(); });
    if (order_.empty()) return;
    std::filesystem::path file = std::move(order_.front());
    order_.pop_front();
    auto node = waiting_.extract(file);
    writing_ = true;
    lock.unlock();
    WriteNow(file, node.mapped());
    lock.lock();
    writing_ = false;
    if (order_.empty()) flushed_.notify_all();
  }
}

void SaveWriter::WriteNow(const std::filesystem::path& file, const Waiting& waiting) {
  const std::string& text = waiting.text;
  struct stat now {};
  auto last = written_.find(file);
  if (last != written_.end() && last->second.text == text && ::stat(file.c_str(), &now) == 0 &&
      File::SameFile(now, last->second.file))
    return;
  std::string error;
  // Beside the old file, then renamed over it: a crash leaves the old save or the new one.
  if (!File::WriteAllAtomic(file, text, &error)) {
    written_.erase(file);
    if (!waiting.onFailed) {
      Log::Error("cannot write " + file.string() + ": " + error);
      return;
    }
    try {
      waiting.onFailed(error);
    } catch (...) {
      Log::Error("cannot write " + file.string() + ": " + error);
    }
    return;
  }
  Written& written = written_[file];
  written.text = text;
  if (::stat(file.c_str(), &written.file) != 0) written_.erase(file);
}

}  // namespace engine
