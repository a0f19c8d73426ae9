#pragma once
#include <cstdint>

namespace Vantorel::Social {

// The sign-in platform kinds. SinaWeibo carries the sharing kit's number for
// that network; the other two lie outside the kit's range.
enum class SocialPlatformType : int32_t {
  SinaWeibo = 1,
  GameCenter = 10000,
  GooglePlay = 10001,
};

}  // namespace Vantorel::Social
