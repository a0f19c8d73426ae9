/*
 * Turns a prototype name into a popup request through a fixed table of maker functions: prototype
 * picks the class, popUpName goes to its constructor.
 */
#include "ui/popups/PopUpFactory.h"

#include <map>

#include "ui/popups/PopUpRating.h"

namespace Lanternfall::UI {

namespace {

using Maker = std::shared_ptr<PopUp> (*)(const std::string& popUpName);

template <class T>
std::shared_ptr<PopUp> Make(const std::string& popUpName) {
  return std::make_shared<T>(popUpName);
}

// A new popup class needs an entry here and a constructor that takes the popup's name, or Make
// will not compile for it.
const std::map<std::string, Maker>& Classes() {
  static const std::map<std::string, Maker> classes = {
      {"PopUp", &Make<PopUp>},
      {"PopUpRating", &Make<PopUpRating>},
  };
  return classes;
}

}  // namespace

std::shared_ptr<PopUp> PopUpFactory::Create(const std::string& popUpName, const std::string& prototype) {
  auto it = Classes().find(prototype);
  return it == Classes().end() ? nullptr : it->second(popUpName);
}

}  // namespace Lanternfall::UI
