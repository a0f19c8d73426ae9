#pragma once
#include <memory>
#include <mutex>
#include <string>

#include "foundation/base/IShareLogDelegate.h"

namespace Kestrix::BaseGame {

// Log facade of the library and the client SDK. Workers log too, so calls
// are serialized: the sink sees one line at a time and needs no lock of its own.
// Before a sink is installed, Debug lines are dropped and Warn/Error go to stderr.
// A log call never throws to its caller.
class ShareLog {
 public:
  static ShareLog& Instance();

  // Installs the sink; a later call replaces it, null removes it.
  void Init(std::shared_ptr<IShareLogDelegate> logDelegate);

  void Debug(const std::string& content);
  void Warn(const std::string& content);
  void Error(const std::string& content);

 private:
  ShareLog() = default;
  enum class Level { Debug, Warn, Error };
  void Write(Level level, const std::string& content);

  // Recursive, so a sink that logs from inside a call does not deadlock.
  std::recursive_mutex _mutex;
  std::shared_ptr<IShareLogDelegate> _logDelegate;
};

}  // namespace Kestrix::BaseGame
