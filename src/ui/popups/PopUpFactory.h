#pragma once
#include <memory>
#include <string>

#include "ui/popups/PopUp.h"

namespace Lanternfall::UI {

// Popup requests by class name, from the game's own closed list of popup
// classes ("PopUp", "PopUpRating"); content never names other code.
class PopUpFactory {
 public:
  // Null for a name that is no popup class.
  static std::shared_ptr<PopUp> Create(const std::string& popUpName, const std::string& prototype);
};

}  // namespace Lanternfall::UI
