#pragma once
#include <concepts>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "foundation/util/events/BaseEvent.h"

namespace Vantorel::Events {

template <class T>
concept DeclaredEvent = std::derived_from<T, BaseEvent> && std::same_as<typename T::EventSelfType, T>;

// The process-wide publish/subscribe bus, main thread only. Handlers of an
// event class run in registration order; a publish reaches the handlers of
// the event's run-time class and then those of each base class in turn, never
// those registered under BaseEvent itself.
class EventCenter {
 public:
  // A handler (sender, event). Two handlers are equal when they call the same
  // function, or the same member function on the same object; a handler made
  // from any other callable is equal only to its own copies; a function
  // defined in a header has a copy per library, so unregister such a handler
  // from the library that registered it. A member handler of a scene object
  // or component is skipped once that object is destroyed.
  template <class T>
  class EventHandler {
   public:
    using Function = void (*)(const void* sender, T& event);

    EventHandler(Function function) : call_(function) { key_.function = reinterpret_cast<void*>(function); }
    template <class C>
    EventHandler(C* target, void (C::*method)(const void* sender, T& event))
        : call_([target, method](const void* sender, T& event) { (target->*method)(sender, event); }) {
      static_assert(sizeof method <= sizeof key_.method, "member function pointer too large");
      key_.target = target;
      std::memcpy(key_.method, &method, sizeof method);
      if constexpr (std::is_base_of_v<engine::Object, C>) alive_ = target->lifeFlag();
    }
    template <class F>
      requires(std::invocable<F&, const void*, T&> && !std::convertible_to<F, Function> &&
               !std::same_as<std::remove_cvref_t<F>, EventHandler>)
    EventHandler(F callable) : call_(std::move(callable)) {
      key_.token = NextToken();
    }

    void operator()(const void* sender, T& event) const {
      if (alive_ && !*alive_) return;
      call_(sender, event);
    }
    friend bool operator==(const EventHandler& a, const EventHandler& b) { return a.key_ == b.key_; }

   private:
    struct Key {
      uint64_t token = 0;
      void* function = nullptr;
      const void* target = nullptr;
      unsigned char method[16] = {};
      bool operator==(const Key& o) const {
        return token == o.token && function == o.function && target == o.target &&
               std::memcmp(method, o.method, sizeof method) == 0;
      }
    };
    std::function<void(const void*, T&)> call_;
    Key key_;
    std::shared_ptr<const bool> alive_;
  };

  static EventCenter& Instance();
  // Identities of handlers made from callables.
  static uint64_t NextToken();
  static inline const std::type_index BaseEventType = typeid(BaseEvent);

  // The same handler registered twice is called twice.
  template <DeclaredEvent T>
  void Register(EventHandler<T> handler) {
    auto it = handlers.find(typeid(T));
    auto next = std::make_shared<Entry<T>>();
    if (it != handlers.end()) next->list = static_cast<const Entry<T>&>(*it->second).list;
    next->list.push_back(std::move(handler));
    handlers[typeid(T)] = std::move(next);
  }

  // Removes the last registration equal to the handler; the type's entry goes
  // when nothing is left. A handler never registered changes nothing.
  template <DeclaredEvent T>
  void Unregister(const EventHandler<T>& handler) {
    auto it = handlers.find(typeid(T));
    if (it == handlers.end()) return;
    const auto& list = static_cast<const Entry<T>&>(*it->second).list;
    for (size_t i = list.size(); i-- > 0;) {
      if (!(list[i] == handler)) continue;
      if (list.size() == 1) {
        handlers.erase(it);
        return;
      }
      auto next = std::make_shared<Entry<T>>();
      next->list = list;
      next->list.erase(next->list.begin() + static_cast<std::ptrdiff_t>(i));
      it->second = std::move(next);
      return;
    }
  }

  // Starts at the event's run-time class; with superEvent false only that
  // class's handlers run. A handler's exception ends the publish and reaches
  // the caller.
  template <class E>
  void Publish(const void* sender, E&& event, bool superEvent) {
    using T = std::remove_reference_t<E>;
    static_assert(DeclaredEvent<std::remove_const_t<T>>, "publish a declared event class");
    static_assert(!std::is_const_v<T>, "handlers may change the event");
    BaseEvent& e = event;
    PublishFrom(sender, e, superEvent);
  }

  // Registered handlers of exactly this class.
  template <DeclaredEvent T>
  size_t HandlerCount() const {
    auto it = handlers.find(typeid(T));
    return it == handlers.end() ? 0 : static_cast<const Entry<T>&>(*it->second).list.size();
  }

 private:
  struct EntryBase {
    virtual ~EntryBase() = default;
    virtual void Invoke(const void* sender, BaseEvent& event) const = 0;
  };
  // Never changed once stored: a publish that has read an entry runs it as it was.
  template <class T>
  struct Entry final : EntryBase {
    std::vector<EventHandler<T>> list;
    void Invoke(const void* sender, BaseEvent& event) const override {
      T& typed = static_cast<T&>(event);
      for (const auto& handler : list) handler(sender, typed);
    }
  };

  void PublishFrom(const void* sender, BaseEvent& event, bool superEvent);

  std::unordered_map<std::type_index, std::shared_ptr<const EntryBase>> handlers;
};

}  // namespace Vantorel::Events
