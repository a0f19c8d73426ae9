#pragma once
#include <functional>
#include <utility>

namespace engine {

// The simple things a routine can co_await.

// Resumes in the next frame.
struct NextFrame {};

// Resumes in the first frame in which this much game time (scaled) has passed;
// 0 or less resumes in the next frame.
struct WaitForSeconds {
  explicit WaitForSeconds(double s) : seconds(s) {}
  double seconds;
};

// The same in real time: the time scale does not change it.
struct WaitForSecondsRealtime {
  explicit WaitForSecondsRealtime(double s) : seconds(s) {}
  double seconds;
};

// Asked when the wait starts and once per frame; resumes once it answers true.
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
};

// Resumes once the predicate answers false.
struct WaitWhile {
  explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
};

}  // namespace engine
