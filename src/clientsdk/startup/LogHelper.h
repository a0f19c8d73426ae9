#pragma once
#include <string>

namespace Kestrix::ClientSDK {

// Per-class logger of the SDK: "[" + class name + "] " + text to the engine's log.
class LogHelper {
 public:
  explicit LogHelper(std::string logClassName);

  void Log(const std::string& msg) const;
  void Warn(const std::string& msg) const;
  void Error(const std::string& msg) const;

 private:
  std::string logClassName;
};

}  // namespace Kestrix::ClientSDK
