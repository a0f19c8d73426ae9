#pragma once
#include <string>

#include "foundation/login/DevicePlatform.h"
#include "foundation/records/SerializableDataBase.h"

namespace Kestrix::BaseGame {

// Asks whether a device already has a profile (a record, not a channel action).
class QueryDeviceStatusAction : public SerializableDataBase {
 public:
  DevicePlatform Platform = DevicePlatform::None;  // "platform"
  Nullable<std::string> DeviceId;                  // "device_id"
};

}  // namespace Kestrix::BaseGame
