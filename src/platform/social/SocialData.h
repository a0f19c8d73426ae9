#pragma once
#include <string>

namespace Lanternfall::Platform {

// One social group's settings, as far as the title reads them.
struct SocialData {
  // The base address of shared links.
  std::string shareBaseUrl;
};

}  // namespace Lanternfall::Platform
