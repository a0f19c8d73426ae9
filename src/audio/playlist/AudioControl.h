#pragma once

namespace Vantorel::Audio {

// An item of a play list.
class AudioControl {
 public:
  virtual ~AudioControl() = default;
};

}  // namespace Vantorel::Audio
