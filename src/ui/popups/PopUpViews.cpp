/*
 * Takes a popup request through creation, Validate, lookup and opening, stopping at the first step
 * that fails. False means that nothing opened and onClosed will not run, so the caller must not
 * wait for it.
 */
#include "ui/popups/PopUpViews.h"

#include "ui/popups/PopUpFactory.h"
#include "ui/popups/UIPopUp.h"

namespace Lanternfall::UI {

bool PopUpViews::TryOpen(const std::string& popUpName, const std::string& prototype, const std::string& parameter,
                         std::function<void()> onClosed) {
  std::shared_ptr<PopUp> request = PopUpFactory::Create(popUpName, prototype);
  if (!request || !request->Validate()) return false;
  UIPopUp* view = request->LoadUIPopUp();
  if (!view) return false;
  view->Open(parameter, std::move(onClosed));
  return true;
}

}  // namespace Lanternfall::UI
