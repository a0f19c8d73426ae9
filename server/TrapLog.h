#pragma once
// Exception traps ("/pendrix/v1"): unsigned by design, since they may come
// before any login, so bounded instead. A token bucket bounds their rate, the
// file "traps.jsonl" rolls over to "traps.1.jsonl" at its size bound, and only
// the latest few stay in memory.
#include <chrono>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace LnF::Server {

struct TrapLimits {
  double perSecond = 20;
  size_t burst = 40;
  size_t fileBytes = 4 * 1024 * 1024;
  size_t window = 100;
};

class TrapLog {
 public:
  enum class Outcome { Kept, NotATrap, TooMany };

  TrapLog(std::filesystem::path dataDir, TrapLimits limits);

  // Thread-safe. A trap is an object with a text "type" and an object "data".
  Outcome Record(const std::string& body);
  // The latest ones, oldest first.
  std::vector<std::string> Window() const;

 private:
  bool TakeToken();
  void Append(const std::string& line);

  std::filesystem::path file;
  std::filesystem::path rolled;
  TrapLimits limits;
  mutable std::mutex mutex;
  std::deque<std::string> window;
  double tokens;
  std::chrono::steady_clock::time_point refilled = std::chrono::steady_clock::now();
  size_t fileSize = 0;
};

}  // namespace LnF::Server
