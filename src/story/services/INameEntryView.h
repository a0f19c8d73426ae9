#pragma once
#include <functional>
#include <string>

namespace Framework {

// The name-entry box of the player and pet name commands.
class INameEntryView {
 public:
  virtual ~INameEntryView() = default;
  // pattern must find a match in the name; with sensitiveWords the forbidden
  // words apply. onAccepted runs once with the accepted name.
  virtual void Open(const std::string& hintId, const std::string& pattern, bool sensitiveWords,
                    std::function<void(const std::string&)> onAccepted) = 0;
};

}  // namespace Framework
