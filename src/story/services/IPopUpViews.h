#pragma once
#include <functional>
#include <string>

namespace Framework {

// The popups that story commands open by name.
class IPopUpViews {
 public:
  virtual ~IPopUpViews() = default;
  // Builds the popup of the prototype class under the popup name; false, with
  // nothing opened, when it is no popup or may not open now. Otherwise opens
  // its view with the parameter and runs onClosed once when it closes.
  virtual bool TryOpen(const std::string& popUpName, const std::string& prototype, const std::string& parameter,
                       std::function<void()> onClosed) = 0;
};

}  // namespace Framework
