/*
 * Sets the version argument before localizing, so the label gets the finished text.
 */
#include "ui/controls/UIGameVersion.h"

#include "foundation/util/device/GameInfo.h"

namespace Lanternfall::UI {

void UIGameVersion::Start() {
  verStr.SetArguments({Framework::Utils::GameInfo::FullBuildVersion()});
  if (engine::Label* text = label.Get()) text->SetText(verStr.localized());
}

}  // namespace Lanternfall::UI
