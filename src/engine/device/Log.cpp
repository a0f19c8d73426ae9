/*
 * Sends each log line first to one output, under a lock and only when enabled, and then to the
 * listeners whose level it reaches. The listener list is copied, changed and published again under
 * g_listenerMutex, so Write takes a snapshot and calls it unlocked. g_leastHeard mirrors the
 * list's lowest level, which lets IsHeard answer without a lock.
 */
#include "engine/device/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace engine {

namespace {

struct ListenerEntry {
  int id;
  Log::Listener listener;
  LogLevel least;
};
using ListenerList = std::vector<ListenerEntry>;

std::atomic<bool> g_enabled{true};
// Held while the output runs, so lines do not interleave; an output must not log or call SetOutput
// itself, as the mutex is not recursive.
std::mutex g_outputMutex;
Log::Output g_output;
std::mutex g_listenerMutex;
// Replaced, never changed in place, so a writer can call a snapshot without a lock.
std::shared_ptr<const ListenerList> g_listeners = std::make_shared<ListenerList>();
int g_nextListenerId = 1;
// The lowest level some listener hears; above every level when there is none.
constexpr int kNoListener = static_cast<int>(LogLevel::Assert) + 1;
std::atomic<int> g_leastHeard{kNoListener};

// Called with g_listenerMutex held.
void Publish(std::shared_ptr<ListenerList> next) {
  // Listeners at Warning (2) and Error (3) give 2; an empty list gives 6, which no level reaches.
  int least = kNoListener;
  for (const auto& entry : *next) least = std::min(least, static_cast<int>(entry.least));
  g_listeners = std::move(next);
  g_leastHeard.store(least);
}

// The precision bounds the print, because a string_view need not end in a NUL.
void WriteDefault(LogLevel level, std::string_view message) {
  std::fprintf(stderr, "[%s] %.*s\n", Log::LevelName(level), static_cast<int>(message.size()),
               message.data());
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message, std::string_view stackTrace) {
  if (g_enabled.load()) {
    std::lock_guard<std::mutex> lock(g_outputMutex);
    try {
      if (g_output) {
        g_output(level, message);
      } else {
        WriteDefault(level, message);
      }
    } catch (...) {
      // A log call never throws to its caller.
    }
  }
  // A listener may add or remove listeners from inside its call; this line still goes to the
  // snapshot taken here.
  std::shared_ptr<const ListenerList> listeners;
  {
    std::lock_guard<std::mutex> lock(g_listenerMutex);
    listeners = g_listeners;
  }
  for (const auto& entry : *listeners) {
    if (level < entry.least) continue;
    try {
      entry.listener(level, message, stackTrace);
    } catch (...) {
    }
  }
}

void Log::SetEnabled(bool enabled) { g_enabled.store(enabled); }

bool Log::enabled() { return g_enabled.load(); }

bool Log::IsHeard(LogLevel level) {
  return g_enabled.load(std::memory_order_relaxed) ||
         static_cast<int>(level) >= g_leastHeard.load(std::memory_order_relaxed);
}

void Log::SetOutput(Output output) {
  std::lock_guard<std::mutex> lock(g_outputMutex);
  g_output = std::move(output);
}

int Log::AddListener(Listener listener, LogLevel least) {
  std::lock_guard<std::mutex> lock(g_listenerMutex);
  auto next = std::make_shared<ListenerList>(*g_listeners);
  int id = g_nextListenerId++;
  next->push_back({id, std::move(listener), least});
  Publish(std::move(next));
  return id;
}

void Log::RemoveListener(int id) {
  std::lock_guard<std::mutex> lock(g_listenerMutex);
  auto next = std::make_shared<ListenerList>(*g_listeners);
  // A stale id matches nothing, since ids count up instead of being reused.
  std::erase_if(*next, [id](const ListenerEntry& e) { return e.id == id; });
  Publish(std::move(next));
}

const char* Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "Debug";
    case LogLevel::Info: return "Info";
    case LogLevel::Warning: return "Warning";
    case LogLevel::Error: return "Error";
    case LogLevel::Exception: return "Exception";
    case LogLevel::Assert: return "Assert";
  }
  // Reached only by a value cast from outside the enum.
  return "Unknown";
}

}  // namespace engine
