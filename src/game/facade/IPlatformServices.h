#pragma once
#include <string>

namespace Lanternfall::Data {

// The platform services the facades call.
class IPlatformServices {
 public:
  virtual ~IPlatformServices() = default;
  virtual void OpenURL(const std::string& url) = 0;
  // The services library's device id; throws when the library fails.
  virtual std::string ServicesDeviceId() = 0;
};

}  // namespace Lanternfall::Data
