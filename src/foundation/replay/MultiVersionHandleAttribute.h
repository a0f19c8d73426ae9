#pragma once
#include <string>

namespace Kestrix::BaseGame {

// The handler version all handlers of a class serve; without it, "default".
class MultiVersionHandleAttribute {
 public:
  explicit MultiVersionHandleAttribute(std::string version) : Version(std::move(version)) {}

  std::string Version;
};

}  // namespace Kestrix::BaseGame
