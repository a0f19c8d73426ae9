#pragma once
#include <concepts>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// A multicast event. Listeners run in the order they were added. Removal is by
// identity: the token Add answered, the same function, or the same object and
// member function; when one identity was added twice, the last one goes. A
// function defined in a header has a copy in each library that uses it (each
// library binds its own functions), so such a listener is removed from the
// library that added it. An
// invocation works on the listeners present when it starts, so listeners added
// or removed by a listener take effect from the next invocation. A listener that
// is a method of a scene object or component is skipped once that object is
// destroyed. An exception from a listener ends the invocation and reaches the caller.
template <class... Args>
class Event {
 public:
  using Function = std::function<void(Args...)>;
  using Token = uint64_t;

  Event() = default;
  // A copy starts without listeners: they subscribed to the original.
  Event(const Event&) : Event() {}
  Event& operator=(const Event&) = delete;

  Token Add(Function function) {
    Listener l;
    l.key.token = nextToken_++;
    l.call = std::move(function);
    Token token = l.key.token;
    Append(std::move(l));
    return token;
  }
  template <class F>
    requires std::same_as<F, void (*)(Args...)>
  void Add(F function) {
    Listener l;
    l.key.function = reinterpret_cast<void*>(function);
    l.call = function;
    Append(std::move(l));
  }
  template <class T>
  void Add(T* target, void (T::*method)(Args...)) {
    Listener l;
    l.key = MethodKey(target, method);
    if constexpr (std::is_base_of_v<Object, T>) l.alive = target->lifeFlag();
    l.call = [target, method](Args... args) { (target->*method)(args...); };
    Append(std::move(l));
  }

  void Remove(Token token) {
    Key key;
    key.token = token;
    RemoveKey(key);
  }
  template <class F>
    requires std::same_as<F, void (*)(Args...)>
  void Remove(F function) {
    Key key;
    key.function = reinterpret_cast<void*>(function);
    RemoveKey(key);
  }
  template <class T>
  void Remove(T* target, void (T::*method)(Args...)) {
    RemoveKey(MethodKey(target, method));
  }

  void Invoke(Args... args) const {
    std::shared_ptr<const List> list = listeners_;
    if (!list) return;
    for (const Listener& l : *list) {
      if (l.alive && !*l.alive) continue;
      l.call(args...);
    }
  }
  void operator()(Args... args) const { Invoke(args...); }

  void Clear() { listeners_.reset(); }
  bool empty() const { return !listeners_ || listeners_->empty(); }
  size_t size() const { return listeners_ ? listeners_->size() : 0; }

 private:
  struct Key {
    Token token = 0;
    void* function = nullptr;
    const void* target = nullptr;
    unsigned char method[16] = {};
    bool operator==(const Key& o) const {
      return token == o.token && function == o.function && target == o.target &&
             std::memcmp(method, o.method, sizeof method) == 0;
    }
  };
  struct Listener {
    Key key;
    Function call;
    std::shared_ptr<const bool> alive;
  };
  using List = std::vector<Listener>;

  template <class T>
  static Key MethodKey(T* target, void (T::*method)(Args...)) {
    static_assert(sizeof method <= sizeof(Key::method), "member function pointer too large");
    Key key;
    key.target = target;
    std::memcpy(key.method, &method, sizeof method);
    return key;
  }

  // The list is replaced, never changed in place, so a running invocation keeps its own.
  void Append(Listener l) {
    auto next = listeners_ ? std::make_shared<List>(*listeners_) : std::make_shared<List>();
    next->push_back(std::move(l));
    listeners_ = std::move(next);
  }
  void RemoveKey(const Key& key) {
    if (!listeners_) return;
    for (size_t i = listeners_->size(); i-- > 0;) {
      if ((*listeners_)[i].key == key) {
        auto next = std::make_shared<List>(*listeners_);
        next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
        listeners_ = std::move(next);
        return;
      }
    }
  }

  std::shared_ptr<const List> listeners_;
  Token nextToken_ = 1;
};

}  // namespace engine
