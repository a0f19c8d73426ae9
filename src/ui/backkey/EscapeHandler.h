#pragma once
#include <concepts>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace Lanternfall::UI {

// One back-key handler: a parameterless call with what identifies it. Two
// handlers are the same when they call the same method of the same object (or
// the same static function); the names are what the manager's dump shows.
class EscapeHandler {
 public:
  // No handler at all.
  EscapeHandler() = default;
  // A call without a method: the same only as its own copies.
  explicit EscapeHandler(std::function<void()> call);

  template <class T>
    requires std::derived_from<T, engine::Object>
  static EscapeHandler Method(T* target, void (T::*method)(), std::string className, std::string methodName) {
    EscapeHandler h;
    static_assert(sizeof method <= sizeof(h.method_), "member function pointer too large");
    h.target_ = target;
    if (target) h.alive_ = target->lifeFlag();
    std::memcpy(h.method_, &method, sizeof method);
    h.call_ = [target, method] { (target->*method)(); };
    h.className_ = std::move(className);
    h.methodName_ = std::move(methodName);
    return h;
  }
  static EscapeHandler Static(void (*function)(), std::string className, std::string methodName);

  // A handler whose object is gone counts as no handler.
  bool IsNull() const;
  // "handler is null!", "method is null!" or "Class.Method".
  std::string Describe() const;
  // Does nothing for a null handler.
  void Invoke() const;

  friend bool operator==(const EscapeHandler& a, const EscapeHandler& b);

 private:
  std::function<void()> call_;
  const void* target_ = nullptr;
  std::shared_ptr<const bool> alive_;
  unsigned char method_[16] = {};
  void (*function_)() = nullptr;
  uint64_t token_ = 0;  // set for calls without a method
  std::string className_;
  std::string methodName_;
};

}  // namespace Lanternfall::UI
