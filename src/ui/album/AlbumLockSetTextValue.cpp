/*
 * Gives the lock's arguments to a localized string, then shows its text on a label.
 */
#include "ui/album/AlbumLockSetTextValue.h"

namespace Lanternfall::UI {

void AlbumLockSetTextValue::SetLockParams(const std::vector<Framework::LocalizableString::Argument>& params) {
  localizationID.SetArguments(params);
  if (label) label->SetText(localizationID.localized());
}

}  // namespace Lanternfall::UI
