#pragma once
#include <string>

#include "foundation/base/IShareLogDelegate.h"

namespace Framework::Utils {

// Sends the base library's log to the engine's log: Debug as information,
// Warn as warnings, Error as errors.
class LocalIShareLogDelegate : public Kestrix::BaseGame::IShareLogDelegate {
 public:
  void Debug(const std::string& content) override;
  void Warn(const std::string& content) override;
  void Error(const std::string& content) override;
};

}  // namespace Framework::Utils
