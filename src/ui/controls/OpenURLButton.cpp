/*
 * Looks the platform service up at each click; when there is none, it logs the address and opens
 * nothing.
 */
#include "ui/controls/OpenURLButton.h"

#include "engine/device/Log.h"
#include "game/facade/FacadeServices.h"

namespace Lanternfall::UI {

void OpenURLButton::OnClicked() {
  const auto& platform = Data::FacadeServices::Current().platform;
  if (!platform) {
    engine::Log::Warning("OpenURLButton: no URL handler to open " + url);
    return;
  }
  platform->OpenURL(url);
}

}  // namespace Lanternfall::UI
