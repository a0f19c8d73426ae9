/*
 * Collects two device facts into a JSON object at construction; customData is public, so entries
 * set later also appear in ToString.
 */
#include "platform/services/GameStartCustomData.h"

#include "engine/device/DeviceInfo.h"

namespace Lanternfall::Platform {

GameStartCustomData::GameStartCustomData() : customData(engine::json::JsonValue::MakeObject()) {
  customData.Set("osVersion", engine::DeviceInfo::operatingSystem());
  customData.Set("hardware", engine::DeviceInfo::model());
}

VantServices::String GameStartCustomData::ToString() const { return VantServices::String(customData.ToString()); }

}  // namespace Lanternfall::Platform
