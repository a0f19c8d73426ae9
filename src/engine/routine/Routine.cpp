/*
 * Turns what a routine awaits into a wait record on its shared RoutineState. An await_transform
 * overload fills in the record, await_ready checks whether the routine can go on at once, and
 * await_suspend stamps the start and stores the record. An awaited child routine is pushed on the
 * same state's stack instead, and its error comes out in the parent when that resumes.
 */
#include "engine/routine/Routine.h"

#include "engine/time/Time.h"

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (frame_) frame_.destroy();
    // Emptying the other side leaves one owner, so the frame is not destroyed twice.
    frame_ = std::exchange(other.frame_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (frame_) frame_.destroy();
}

using Kind = RoutineState::Wait::Kind;

bool RoutinePromise::WaitAwaiter::await_ready() {
  switch (wait.kind) {
    case Kind::Predicate: return wait.predicate() == wait.resumeWhen;
    case Kind::Custom: return !wait.custom || !wait.custom->keepWaiting();
    case Kind::Routine: {
      auto other = wait.routine.lock();
      // A routine that is finished, stopped or already gone has nothing left to wait for.
      return !other || other->finished || other->stopped;
    }
    // Frame and time waits suspend even when the time is 0 seconds.
    default: return false;
  }
}

void RoutinePromise::WaitAwaiter::await_suspend(std::coroutine_handle<>) {
  wait.frame = Time::frameCount();
  if (wait.kind == Kind::ScaledSeconds) wait.since = Time::time();
  if (wait.kind == Kind::RealSeconds) wait.since = Time::realtimeSinceStartup();
  // Moved only after the stamps are in, since the awaiter's own record is spent afterwards.
  promise->state->wait = std::move(wait);
}

void RoutinePromise::ChildAwaiter::await_suspend(std::coroutine_handle<>) {
  std::coroutine_handle<RoutinePromise> frame = child.Release();
  // Sharing the parent's state makes the child's own waits land in the same record, so one record
  // serves the whole stack.
  frame.promise().state = promise->state;
  promise->state->stack.push_back(frame);
  // Clears what the previous wait left behind, such as its predicate or kept object.
  promise->state->wait = {};
  promise->state->wait.kind = Kind::Child;
}

void RoutinePromise::ChildAwaiter::await_resume() {
  // Taking the error out as it is thrown keeps it from being thrown again after a later child.
  if (promise->childError) std::rethrow_exception(std::exchange(promise->childError, nullptr));
}

RoutinePromise::WaitAwaiter RoutinePromise::await_transform(NextFrame) {
  RoutineState::Wait w;
  w.kind = Kind::NextFrame;
  return {this, std::move(w)};
}

RoutinePromise::WaitAwaiter RoutinePromise::await_transform(WaitForSeconds wait) {
  RoutineState::Wait w;
  w.kind = Kind::ScaledSeconds;
  w.seconds = wait.seconds;
  return {this, std::move(w)};
}

RoutinePromise::WaitAwaiter RoutinePromise::await_transform(WaitForSecondsRealtime wait) {
  RoutineState::Wait w;
  w.kind = Kind::RealSeconds;
  w.seconds = wait.seconds;
  return {this, std::move(w)};
}

RoutinePromise::WaitAwaiter RoutinePromise::await_transform(WaitUntil wait) {
  RoutineState::Wait w;
  w.kind = Kind::Predicate;
  w.predicate = std::move(wait.predicate);
  w.resumeWhen = true;
  return {this, std::move(w)};
}

RoutinePromise::WaitAwaiter RoutinePromise::await_transform(WaitWhile wait) {
  RoutineState::Wait w;
  w.kind = Kind::Predicate;
  w.predicate = std::move(wait.predicate);
  w.resumeWhen = false;
  return {this, std::move(w)};
}

RoutinePromise::WaitAwaiter RoutinePromise::await_transform(const RoutineHandle& routine) {
  RoutineState::Wait w;
  w.kind = Kind::Routine;
  // Held weakly, so waiting for a routine does not keep its state alive.
  w.routine = routine.state();
  return {this, std::move(w)};
}

RoutinePromise::WaitAwaiter RoutinePromise::await_transform(CustomWait& wait) {
  RoutineState::Wait w;
  w.kind = Kind::Custom;
  // Only the address is kept here, so the caller's object must outlive the wait.
  w.custom = &wait;
  return {this, std::move(w)};
}

RoutinePromise::WaitAwaiter RoutinePromise::await_transform(std::shared_ptr<CustomWait> wait) {
  RoutineState::Wait w;
  w.kind = Kind::Custom;
  w.custom = wait.get();
  // The record shares ownership for as long as it lasts; the raw pointer is taken first because
  // the move empties the argument.
  w.keep = std::move(wait);
  return {this, std::move(w)};
}

}  // namespace engine
