/*
 * Debug, Warn and Error funnel through Write, which holds the shared instance's mutex across both
 * the sink check and the sink call, so an Init on another thread cannot swap the sink in the
 * middle of a line.
 */
#include "foundation/base/ShareLog.h"

#include <cstdio>

namespace Kestrix::BaseGame {

ShareLog& ShareLog::Instance() {
  static ShareLog instance;
  return instance;
}

void ShareLog::Init(std::shared_ptr<IShareLogDelegate> logDelegate) {
  std::lock_guard lock(_mutex);
  _logDelegate = std::move(logDelegate);
}

void ShareLog::Debug(const std::string& content) { Write(Level::Debug, content); }
void ShareLog::Warn(const std::string& content) { Write(Level::Warn, content); }
void ShareLog::Error(const std::string& content) { Write(Level::Error, content); }

void ShareLog::Write(Level level, const std::string& content) {
  try {
    // Taken inside the try block because locking can itself throw, and that must not reach the
    // caller either.
    std::lock_guard lock(_mutex);
    if (!_logDelegate) {
      if (level == Level::Debug) return;
      std::fprintf(stderr, "%s %s\n", level == Level::Warn ? "[Warn]" : "[Error]", content.c_str());
      return;
    }
    switch (level) {
      case Level::Debug: _logDelegate->Debug(content); break;
      case Level::Warn: _logDelegate->Warn(content); break;
      case Level::Error: _logDelegate->Error(content); break;
    }
  } catch (...) {
    // A failing sink must not turn a log line into a fault of the caller.
  }
}

}  // namespace Kestrix::BaseGame
