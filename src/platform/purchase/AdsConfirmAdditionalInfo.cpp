/*
 * Writes an energy amount into the confirmation's label, and does nothing when there is no label.
 */
#include "platform/purchase/AdsConfirmAdditionalInfo.h"

#include "engine/text/Format.h"

namespace Lanternfall::Platform {

void AdsConfirmAdditionalInfo::SetEnergy(int energy) {
  if (engine::Label* label = energyLabel.Get()) label->SetText(engine::text::Format("+{0}", energy));
}

}  // namespace Lanternfall::Platform
