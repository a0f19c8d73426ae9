/*
 * Finds a popup view by comparing object names over the loaded UIPopUp components, so popUpName
 * must match exactly, upper and lower case included.
 */
#include "ui/popups/PopUp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/device/Log.h"
#include "ui/popups/UIPopUp.h"

namespace Lanternfall::UI {

UIPopUp* PopUp::LoadUIPopUp() {
  for (UIPopUp* popUp : engine::Object::FindObjectsOfType<UIPopUp>(true)) {
    if (popUp->gameObject()->name() == popUpName) return popUp;
  }
  engine::Log::Error("UIPopUp:" + popUpName + " not found!");
  return nullptr;
}

}  // namespace Lanternfall::UI
