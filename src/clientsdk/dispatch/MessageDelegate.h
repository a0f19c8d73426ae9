#pragma once
// A handler with an identity, so that it can be unregistered again: a free
// function is itself, a member function is (object, method), and any other
// callable is equal only to its own copies.
#include <atomic>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>

namespace Kestrix::ClientSDK {

namespace detail {
// One counter for every callable type: identities never repeat.
inline uint64_t NextDelegateToken() {
  static std::atomic<uint64_t> next{0};
  return ++next;
}
}  // namespace detail

template <class... Args>
class MessageDelegate {
 public:
  using Function = void (*)(Args...);

  MessageDelegate(Function function) : call_(function) { key_.function = reinterpret_cast<void*>(function); }
  template <class C>
  MessageDelegate(C* target, void (C::*method)(Args...))
      : call_([target, method](Args... args) { (target->*method)(std::forward<Args>(args)...); }) {
    static_assert(sizeof method <= sizeof key_.method, "member function pointer too large");
    key_.target = target;
    std::memcpy(key_.method, &method, sizeof method);
  }
  template <class F>
    requires(std::invocable<F&, Args...> && !std::same_as<std::decay_t<F>, Function> &&
             !std::same_as<std::remove_cvref_t<F>, MessageDelegate>)
  MessageDelegate(F callable) : call_(std::move(callable)) {
    key_.token = detail::NextDelegateToken();
  }

  void operator()(Args... args) const { call_(std::forward<Args>(args)...); }
  friend bool operator==(const MessageDelegate& a, const MessageDelegate& b) {
    return a.key_.token == b.key_.token && a.key_.function == b.key_.function && a.key_.target == b.key_.target &&
           std::memcmp(a.key_.method, b.key_.method, sizeof a.key_.method) == 0;
  }

 private:
  struct Key {
    uint64_t token = 0;
    void* function = nullptr;
    const void* target = nullptr;
    unsigned char method[16] = {};
  };
  std::function<void(Args...)> call_;
  Key key_;
};

}  // namespace Kestrix::ClientSDK
