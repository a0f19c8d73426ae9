#pragma once
#include <cstdint>

namespace Kestrix::BaseGame {

// Source of the server's clock for TimeUtil.
class TimeUtilDelegate {
 public:
  virtual ~TimeUtilDelegate() = default;
  // Unix seconds.
  virtual std::int64_t ServerTime() = 0;
};

}  // namespace Kestrix::BaseGame
