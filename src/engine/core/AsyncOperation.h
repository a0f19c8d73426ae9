#pragma once
#include <string>

#include "engine/routine/CustomWait.h"

namespace engine {

// A scene load or unload in progress; a routine can co_await it. It is done at
// the end of the frame in which it was asked for, after the scene's objects have
// awoken (or been destroyed). A refused operation is done at once, with an error.
class AsyncOperation : public CustomWait {
 public:
  bool isDone() const { return done_; }
  float progress() const { return done_ ? 1.0f : 0.0f; }
  const std::string& error() const { return error_; }
  bool keepWaiting() override { return !done_; }

 private:
  friend class Engine;
  bool done_ = false;
  std::string error_;
};

}  // namespace engine
