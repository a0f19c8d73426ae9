/*
 * Current fills a build record from uname and the engine's device information. If uname fails, its
 * three strings stay empty and model is still set.
 */
#include "platform/kits/DeviceBuildStandIn.h"

#include <sys/utsname.h>

#include "engine/device/DeviceInfo.h"

namespace Lanternfall::Platform {

DeviceBuildStandIn DeviceBuildStandIn::Current() {
  DeviceBuildStandIn build;
  struct utsname name {};
  if (uname(&name) == 0) {
    build.osVersion = name.release;
    build.incremental = name.version;
    build.device = name.machine;
  }
  build.model = engine::DeviceInfo::model();
  return build;
}

}  // namespace Lanternfall::Platform
