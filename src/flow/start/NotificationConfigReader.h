#pragma once
#include <memory>

#include "engine/assets/SettingsAsset.h"
#include "foundation/util/device/NotificationConfig.h"

namespace Lanternfall {

// The notification settings asset of the bundle "gameconfig":
//   {"notifications": [{"message": "...", "deltaHours": 20, "isRepeatable": true,
//                       "repeatInterval": 16}, {"randomList": ["...", "..."]}]}
// An entry with "randomList" picks one of its texts; others show "message".
// An entry that is no object is skipped with a warning.
class NotificationConfigReader {
 public:
  static Framework::Utils::NotificationConfig Read(const engine::SettingsAsset& asset);
};

}  // namespace Lanternfall
