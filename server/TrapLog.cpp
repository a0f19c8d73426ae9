/*
 * Limits, checks and stores incoming traps. Record drives it: it takes a token, parses the body
 * without the lock, then adds the line to the memory window and the file. TakeToken and Append
 * change shared counters without locking, so their caller must hold the mutex.
 */
#include "server/TrapLog.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "engine/device/Log.h"
#include "engine/json/JsonValue.h"

namespace LnF::Server {

TrapLog::TrapLog(std::filesystem::path dataDir, TrapLimits l)
    : file(dataDir / "traps.jsonl"), rolled(dataDir / "traps.1.jsonl"), limits(l), tokens(double(l.burst)) {
  std::error_code ec;
  // Counting resumes from the size of a file left by an earlier run; a missing file counts as 0.
  auto size = std::filesystem::file_size(file, ec);
  fileSize = ec ? 0 : static_cast<size_t>(size);
}

bool TrapLog::TakeToken() {
  auto now = std::chrono::steady_clock::now();
  double elapsed = std::chrono::duration<double>(now - refilled).count();
  refilled = now;
  // With 20 per second and a burst of 40, an empty bucket holds 10 after half a second and stays
  // at 40 from two seconds on.
  tokens = std::min(double(limits.burst), tokens + elapsed * limits.perSecond);
  if (tokens < 1) return false;
  tokens -= 1;
  return true;
}

void TrapLog::Append(const std::string& line) {
  std::error_code ec;
  // The extra 1 is the newline. An empty file is never rolled, so a line larger than the bound is
  // still written.
  if (fileSize > 0 && fileSize + line.size() + 1 > limits.fileBytes) {
    std::filesystem::rename(file, rolled, ec);
    if (ec) engine::Log::Error("[GameServer] the trap file could not roll over: " + ec.message());
    fileSize = 0;
  }
  std::ofstream out(file, std::ios::app | std::ios::binary);
  out << line << '\n';
  if (!out) {
    engine::Log::Error("[GameServer] a trap could not be written to the data folder");
    return;
  }
  fileSize += line.size() + 1;
}

TrapLog::Outcome TrapLog::Record(const std::string& body) {
  {
    // The token is spent before parsing, so malformed bodies use up the rate too.
    std::lock_guard lock(mutex);
    if (!TakeToken()) return Outcome::TooMany;
  }
  std::string line;
  try {
    auto tree = engine::json::JsonValue::Parse(body);
    const auto* type = tree.IsObject() ? tree.Find("type") : nullptr;
    const auto* data = tree.IsObject() ? tree.Find("data") : nullptr;
    if (!type || !type->IsString() || !data || !data->IsObject()) return Outcome::NotATrap;
    line = tree.ToString();
  } catch (const std::exception&) {
    return Outcome::NotATrap;
  }
  std::lock_guard lock(mutex);
  window.push_back(line);
  while (window.size() > limits.window) window.pop_front();
  Append(line);
  return Outcome::Kept;
}

std::vector<std::string> TrapLog::Window() const {
  std::lock_guard lock(mutex);
  return {window.begin(), window.end()};
}

}  // namespace LnF::Server
