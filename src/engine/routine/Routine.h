#pragma once
#include <concepts>
#include <coroutine>
#include <exception>
#include <memory>

#include "engine/routine/CustomWait.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/routine/RoutineState.h"
#include "engine/routine/Waits.h"

namespace engine {

class RoutinePromise;

// A frame-stepped routine: a coroutine returning Routine. Nothing runs until it
// is started (RoutineHost::StartRoutine), which runs its first step at once.
// Inside, co_await NextFrame, WaitForSeconds, WaitForSecondsRealtime, WaitUntil,
// WaitWhile, a CustomWait (by reference or shared_ptr), the RoutineHandle of a
// started routine (resumes when it ends), or another Routine, which runs as a
// nested step of this one (its first step at once; an exception it lets out is
// rethrown at the co_await).
class Routine {
 public:
  using promise_type = RoutinePromise;

  Routine() = default;
  Routine(Routine&& other) noexcept : frame_(std::exchange(other.frame_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  ~Routine();

  bool valid() const { return static_cast<bool>(frame_); }
  // Hands the unstarted frame over to a scheduler.
  std::coroutine_handle<RoutinePromise> Release() { return std::exchange(frame_, {}); }

 private:
  friend class RoutinePromise;
  explicit Routine(std::coroutine_handle<RoutinePromise> frame) : frame_(frame) {}
  std::coroutine_handle<RoutinePromise> frame_;
};

class RoutinePromise {
 public:
  struct WaitAwaiter {
    RoutinePromise* promise;
    RoutineState::Wait wait;
    bool await_ready();
    void await_suspend(std::coroutine_handle<>);
    void await_resume() {}
  };
  struct ChildAwaiter {
    RoutinePromise* promise;
    Routine child;
    bool await_ready() { return !child.valid(); }
    void await_suspend(std::coroutine_handle<>);
    void await_resume();
  };

  Routine get_return_object() noexcept {
    return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this));
  }
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() noexcept {}
  void unhandled_exception() noexcept { error = std::current_exception(); }

  WaitAwaiter await_transform(NextFrame);
  WaitAwaiter await_transform(WaitForSeconds wait);
  WaitAwaiter await_transform(WaitForSecondsRealtime wait);
  WaitAwaiter await_transform(WaitUntil wait);
  WaitAwaiter await_transform(WaitWhile wait);
  WaitAwaiter await_transform(const RoutineHandle& routine);
  // The object must outlive the wait; a temporary in the co_await expression does.
  WaitAwaiter await_transform(CustomWait& wait);
  WaitAwaiter await_transform(CustomWait&& wait) { return await_transform(wait); }
  WaitAwaiter await_transform(std::shared_ptr<CustomWait> wait);
  template <class T>
    requires(std::derived_from<T, CustomWait> && !std::same_as<T, CustomWait>)
  WaitAwaiter await_transform(std::shared_ptr<T> wait) {
    return await_transform(std::shared_ptr<CustomWait>(std::move(wait)));
  }
  ChildAwaiter await_transform(Routine&& child) { return {this, std::move(child)}; }

  RoutineState* state = nullptr;
  std::exception_ptr error;       // escaped from this frame
  std::exception_ptr childError;  // escaped from a nested routine, rethrown where it was awaited
};

}  // namespace engine
