#pragma once
#include <string>

namespace Kestrix::BaseGame {

// The game's sink of library log lines, one method per level.
class IShareLogDelegate {
 public:
  virtual ~IShareLogDelegate() = default;
  virtual void Debug(const std::string& content) = 0;
  virtual void Warn(const std::string& content) = 0;
  virtual void Error(const std::string& content) = 0;
};

}  // namespace Kestrix::BaseGame
