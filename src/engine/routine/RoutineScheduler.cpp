#include "engine/routine/RoutineScheduler.h"

#include <string>

#include "engine/device/Log.h"
#include "engine/routine/CustomWait.h"
#include "engine/routine/RoutineHost.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

using Kind = RoutineState::Wait::Kind;

// Frame times are sums of floating-point steps; without a little slack a wait of
// exactly n frames could land one frame late.
constexpr double kTimeSlack = 1e-6;

}  // namespace

RoutineHandle RoutineScheduler::Start(Routine routine, RoutineHost* host) {
  std::coroutine_handle<RoutinePromise> frame = routine.Release();
  if (!frame) return {};
  auto state = std::make_shared<RoutineState>();
  state->host = host;
  frame.promise().state = state.get();
  state->stack.push_back(frame);
  states_.push_back(state);
  Step(state);
  return RoutineHandle(state);
}

void RoutineScheduler::Stop(RoutineState& state) {
  if (state.finished || state.stopped) return;
  state.stopped = true;
  // A routine that stops itself is still on the call stack; Step destroys it
  // when it next suspends.
  if (state.running) return;
  state.finished = true;
  state.DestroyFrames();
}

void RoutineScheduler::StopAll(const RoutineHost* host) {
  for (size_t i = 0; i < states_.size(); ++i) {
    std::shared_ptr<RoutineState> state = states_[i];
    if (state->host == host) Stop(*state);
  }
}

void RoutineScheduler::RunFrame() {
  const int frame = Time::frameCount();
  // Routines started during the pass began waiting in this frame and are skipped.
  for (size_t i = 0; i < states_.size(); ++i) {
    std::shared_ptr<RoutineState> state = states_[i];
    if (state->finished || state->running || state->wait.frame >= frame) continue;
    bool ready = false;
    try {
      ready = Ready(*state);
    } catch (...) {
      Fail(*state, std::current_exception());
      continue;
    }
    if (ready) Step(state);
  }
  std::erase_if(states_, [](const std::shared_ptr<RoutineState>& s) { return s->finished; });
}

void RoutineScheduler::Clear() {
  std::vector<std::shared_ptr<RoutineState>> states = std::move(states_);
  states_.clear();
  for (auto& state : states) {
    state->stopped = true;
    state->finished = true;
    if (!state->running) state->DestroyFrames();
  }
}

void RoutineScheduler::Step(const std::shared_ptr<RoutineState>& state) {
  state->running = true;
  bool ended = false;
  while (!state->stopped) {
    std::coroutine_handle<RoutinePromise> top = state->stack.back();
    state->wait = {};
    top.resume();
    if (state->stopped) break;
    if (!top.done()) {
      // A nested routine was pushed: its first step runs now.
      if (state->wait.kind == Kind::Child) continue;
      break;
    }
    std::exception_ptr error = top.promise().error;
    state->stack.pop_back();
    top.destroy();
    if (state->stack.empty()) {
      if (error) {
        state->running = false;
        Fail(*state, error);
        return;
      }
      ended = true;
      break;
    }
    // The awaiting routine goes on in the same step, with the nested one's error if any.
    state->stack.back().promise().childError = error;
  }
  state->running = false;
  if (state->stopped || ended) {
    state->finished = true;
    state->DestroyFrames();
  }
  if (ended) WakeWaitersOf(state.get());
}

bool RoutineScheduler::Ready(RoutineState& state) {
  RoutineState::Wait& w = state.wait;
  switch (w.kind) {
    case Kind::NextFrame: return true;
    case Kind::ScaledSeconds: return Time::time() - w.since + kTimeSlack >= w.seconds;
    case Kind::RealSeconds: return Time::realtimeSinceStartup() - w.since + kTimeSlack >= w.seconds;
    case Kind::Predicate: return w.predicate() == w.resumeWhen;
    case Kind::Custom: return !w.custom || !w.custom->keepWaiting();
    case Kind::Routine: {
      auto other = w.routine.lock();
      return !other || other->finished || other->stopped;
    }
    case Kind::None:
    case Kind::Child: return false;
  }
  return false;
}

void RoutineScheduler::Fail(RoutineState& state, std::exception_ptr error) {
  std::string message = "unknown exception";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    message = e.what();
  } catch (...) {
  }
  std::string owner = state.host ? state.host->RoutineOwnerName() : "RoutineHost";
  state.stopped = true;
  state.finished = true;
  state.DestroyFrames();
  Log::Exception(message, "routine of '" + owner + "'");
}

void RoutineScheduler::WakeWaitersOf(const RoutineState* ended) {
  // Waiting on a routine resumes as soon as it has ended, in the same frame.
  for (size_t i = 0; i < states_.size(); ++i) {
    std::shared_ptr<RoutineState> waiter = states_[i];
    if (waiter->finished || waiter->running || waiter->wait.kind != Kind::Routine) continue;
    if (waiter->wait.routine.lock().get() == ended) Step(waiter);
  }
}

}  // namespace engine
