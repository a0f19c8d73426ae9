#pragma once

namespace engine {

// A wait object a routine can co_await: it resumes once keepWaiting answers
// false. keepWaiting is asked when the routine starts waiting (false goes on at
// once) and then once per frame.
class CustomWait {
 public:
  virtual ~CustomWait() = default;
  virtual bool keepWaiting() = 0;
};

}  // namespace engine
