#pragma once
#include <sys/stat.h>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

// Writes saved files on a thread of its own, so a frame never waits for the
// disk: each file is written beside the old one, flushed and renamed over it,
// which takes milliseconds on a busy disk. Files are written in the order they
// were asked for; a newer text of a file replaces one still waiting. A file
// that already holds exactly this text, as this writer left it, is not written
// again. What is read or removed waits for Flush first.
class SaveWriter {
 public:
  // Told why a file could not be written, on the writer's thread.
  using FailureHandler = std::function<void(const std::string& error)>;

  // The process's writer; what it holds is written before the process exits.
  static SaveWriter& Shared();
  SaveWriter();
  // Writes what is waiting, then stops.
  ~SaveWriter();
  SaveWriter(const SaveWriter&) = delete;
  SaveWriter& operator=(const SaveWriter&) = delete;

  // Without a handler a failure is logged as an error.
  void Write(std::filesystem::path file, std::string text, FailureHandler onFailed = {});
  // Returns once every file asked for so far is written (or its failure told).
  void Flush();

 private:
  struct Waiting {
    std::string text;
    FailureHandler onFailed;
  };
  void Run();
  void WriteNow(const std::filesystem::path& file, const Waiting& waiting);

  // What this writer last wrote to a file, and the file it left there: another
  // file in its place (removed, replaced, touched) is written anew.
  struct Written {
    std::string text;
    struct stat file {};
  };

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable flushed_;
  std::deque<std::filesystem::path> order_;
  std::map<std::filesystem::path, Waiting> waiting_;
  bool writing_ = false;
  bool stopping_ = false;
  std::map<std::filesystem::path, Written> written_;  // the writer thread's own
  std::thread thread_;
};

}  // namespace engine
