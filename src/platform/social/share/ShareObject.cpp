/*
 * Checks the sharing switch once, on waking; later changes to it are not followed here.
 */
#include "platform/social/share/ShareObject.h"

#include "engine/core/GameObject.h"
#include "game/shell/GlobalSettings.h"

namespace Vantorel::Social {

void ShareObject::Awake() {
  if (!Lanternfall::GlobalSettings::EnableShare) gameObject()->SetActive(false);
}

}  // namespace Vantorel::Social
