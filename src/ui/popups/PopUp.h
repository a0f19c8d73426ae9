#pragma once
#include <string>

namespace Lanternfall::UI {

class UIPopUp;

// A popup request of a story command: is it wanted now, and which popup view
// shows it.
class PopUp {
 public:
  explicit PopUp(std::string popUpName) : popUpName(std::move(popUpName)) {}
  virtual ~PopUp() = default;

  virtual bool Validate() { return true; }
  // The first loaded popup, active or not, whose object has the popup's name;
  // null, after an error line, when there is none.
  virtual UIPopUp* LoadUIPopUp();

  std::string popUpName;
};

}  // namespace Lanternfall::UI
