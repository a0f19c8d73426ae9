#pragma once
#include "story/services/IPopUpViews.h"

namespace Lanternfall::UI {

// The story's popup commands: a request of the prototype class; when it is
// wanted and its view is found, the view opens with the parameter.
class PopUpViews : public Framework::IPopUpViews {
 public:
  bool TryOpen(const std::string& popUpName, const std::string& prototype, const std::string& parameter,
               std::function<void()> onClosed) override;
};

}  // namespace Lanternfall::UI
