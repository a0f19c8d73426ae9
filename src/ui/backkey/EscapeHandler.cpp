/*
 * Builds back-key handlers, compares them and runs them while their target lives. Identity comes
 * from a token for bare calls, and from target and function otherwise.
 */
#include "ui/backkey/EscapeHandler.h"

#include <atomic>

namespace Lanternfall::UI {

namespace {
std::atomic<uint64_t> g_nextToken{1};
}  // namespace

EscapeHandler::EscapeHandler(std::function<void()> call) : call_(std::move(call)) {
  if (call_) token_ = g_nextToken++;
}

EscapeHandler EscapeHandler::Static(void (*function)(), std::string className, std::string methodName) {
  EscapeHandler h;
  h.function_ = function;
  if (function) h.call_ = function;
  h.className_ = std::move(className);
  h.methodName_ = std::move(methodName);
  return h;
}

// Without a life flag, as for static functions and bare calls, only the missing call makes a
// handler null.
bool EscapeHandler::IsNull() const { return !call_ || (alive_ && !*alive_); }

std::string EscapeHandler::Describe() const {
  if (IsNull()) return "handler is null!";
  if (methodName_.empty()) return "method is null!";
  return className_ + "." + methodName_;
}

void EscapeHandler::Invoke() const {
  if (!IsNull()) call_();
}

bool operator==(const EscapeHandler& a, const EscapeHandler& b) {
  // Once either side has a token, only tokens count: 5 equals 5, but not 0.
  if (a.token_ != 0 || b.token_ != 0) return a.token_ == b.token_;
  return a.target_ == b.target_ && a.function_ == b.function_ &&
         std::memcmp(a.method_, b.method_, sizeof a.method_) == 0 && static_cast<bool>(a.call_) == static_cast<bool>(b.call_);
}

}  // namespace Lanternfall::UI
