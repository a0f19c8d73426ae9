#pragma once

namespace Framework {

// Progress of one cache load, for a caller that follows it.
class LoadHandler {
 public:
  float progression = 0;
  bool isDone = false;
};

}  // namespace Framework
