#pragma once
#include <string>

namespace Lanternfall::Platform {

// Stands in for the phone's build information: here the kernel's facts
// (release, build version, machine) and the device settings' model; the API
// level of a phone has no counterpart and is 0.
struct DeviceBuildStandIn {
  std::string osVersion;    // the system property "os.version"
  std::string incremental;  // the build's incremental version
  int apiLevel = 0;
  std::string device;
  std::string model;

  static DeviceBuildStandIn Current();
};

}  // namespace Lanternfall::Platform
