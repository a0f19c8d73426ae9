/*
 * Writes the switch and saves within the same call, so a caller may quit right afterwards.
 */
#include "ui/controls/ServerSettings.h"

#include "engine/io/PlayerPrefs.h"

namespace Lanternfall::UI {

void ServerSettings::SetIsOffline(bool value) {
  engine::PlayerPrefs::SetInt(offlineModePrefName, value ? 1 : 0);
  engine::PlayerPrefs::Save();
}

}  // namespace Lanternfall::UI
